// The game loads its configuration through the configuration module: the variant of this data
// dir, chosen once from the shipped variants, and a configuration service when one is named,
// with that variant as the client's default.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "battle/scene/GameScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/game_configuration/Config.h"
#include "modules/game_configuration/OfflineVariantSelector.h"
#include "modules/user_consent/UserConsentModule.h"
#include "tests/app/HeadlessOptions.h"
#include "tests/modules/game_configuration/LocalServiceFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using MirelModules::GameConfiguration::Config;
using MirelModules::GameConfiguration::testing::InProcessConfigService;

constexpr const char* kServed = R"({"variant":"served","settings":[{"id":"main","levelTime":33,
  "shipDamageRadius":0.8,"shipSpeed":1.2,"obstaclesMin":2,"obstaclesMax":5,"troopDurationPath":45,
  "botAiDrawPath":false,"canControlRedWeapons":false,"waitFinishedLevelPopup":1.5}],
  "weapons":[{"id":"ballista","radiusMin":1.6,"radiusMax":2.2,"reloadTime":2.5,"damageRadius":0.15,"force":100},
             {"id":"catapult","radiusMin":1.8,"radiusMax":2.2,"reloadTime":4,"damageRadius":0.5,"force":80}]})";

class ConfigurationStartup : public ::testing::Test {
protected:
    ConfigurationStartup() : m_dataDir(TestDataDir("configuration-startup")) { fs::remove_all(m_dataDir); }
    ~ConfigurationStartup() override {
        NewProcess();
        fs::remove_all(m_dataDir);
    }

    static void NewProcess() {
        MirelModules::Analytics::TrackerRegistry::ForgetInstances();
        MirelModules::UserConsent::UserConsentModule::Reset();
        engine::AppLifecycle::ResetForTesting();
    }

    // One start on the test's data dir; returns the level time the game's holder hands out.
    float Start(std::optional<std::string> server = std::nullopt) {
        NewProcess();
        AppOptions options;
        options.headless = true;
        options.frames = 2;
        options.dataDir = m_dataDir.string();
        options.configServer = std::move(server);
        SiegeApp app(options);
        EXPECT_TRUE(app.Start()) << app.Error();
        // The service's requests are answered in the frames after the start.
        while (app.LoadsConfiguration() && app.Step()) {
        }
        EXPECT_FALSE(app.ShowsConfigurationError());
        const Config& config = app.GetScene().Container().Resolve<Config>();
        m_variant = config.GetConfigData() ? config.GetConfigData()->variant : "";
        const float levelTime = config.HasSettings() ? config.Settings().levelTime : -1.0f;
        EXPECT_EQ(app.Run(), 0);
        return levelTime;
    }

    const fs::path m_dataDir;
    std::string m_variant;
};

TEST_F(ConfigurationStartup, TheFirstStartChoosesAVariantThatLastsAndThatDiffersInBalance) {
    engine::LogCapture log;
    const float levelTime = Start();
    ASSERT_TRUE(m_variant == "A" || m_variant == "B") << m_variant;
    // The shipped variants differ in the length of a level (and in ship speed and reload times).
    EXPECT_EQ(levelTime, m_variant == "A" ? 45.0f : 40.0f);
    EXPECT_TRUE(log.HasFragment("Game configuration: variant '" + m_variant + "' (variant)"));

    const std::string first = m_variant;
    for (int run = 0; run < 3; ++run) {
        Start();
        EXPECT_EQ(m_variant, first);
    }
}

TEST_F(ConfigurationStartup, ANamedServiceServesTheConfigurationAndTheVariantStaysItsDefault) {
    InProcessConfigService service;
    service.WriteConfig(kServed);
    const std::string base = InProcessConfigService::Base("");

    EXPECT_EQ(Start(base), 33.0f);
    EXPECT_EQ(m_variant, "served");
    const auto seen = service.Seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(service.transport.Calls()[0].body, "appId%3dsiegepath-desktop");  // the shipped app id

    // The service is down: the cached text serves the next start.
    service.fault = [](InProcessConfigService::ERequest, const engine::FakeWebCall&) {
        return std::optional(engine::FakeWebAnswer::Refused());
    };
    EXPECT_EQ(Start(base), 33.0f);
    EXPECT_EQ(m_variant, "served");

    // A new install while the service is down gets its own variant's built-in configuration.
    fs::remove_all(m_dataDir);
    const float levelTime = Start(base);
    ASSERT_TRUE(m_variant == "A" || m_variant == "B") << m_variant;
    EXPECT_EQ(levelTime, m_variant == "A" ? 45.0f : 40.0f);
}

// A variant name is the service's text: the log line naming it holds it escaped, so it can neither
// drive the terminal nor start a forged line in siegepath.log.
TEST_F(ConfigurationStartup, AServedVariantNameReachesTheLogEscaped) {
    InProcessConfigService service;
    std::string served = kServed;
    served.replace(served.find("\"served\""), 8, R"("evil\u001b[2J\n2027-01-01 00:00:00.000 error forged")");
    service.WriteConfig(served);
    engine::LogCapture log;
    Start(InProcessConfigService::Base(""));
    ASSERT_EQ(m_variant, "evil\x1b[2J\n2027-01-01 00:00:00.000 error forged");
    EXPECT_TRUE(log.HasFragment(
        "Game configuration: variant 'evil\\x1b[2J\\n2027-01-01 00:00:00.000 error forged' (service)"));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find('\x1b'), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("\n2027"), std::string::npos) << entry.text;
    }
}

// A served text that reads but cannot be played is a failed answer: the variant's built-in
// configuration plays, online and offline, and nothing of the text is cached.
TEST_F(ConfigurationStartup, AServedConfigurationWithoutSettingsOrWeaponsIsNotUsed) {
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {R"({"variant":"served","weapons":[{"id":"ballista"}]})", "The configuration has no settings"},
        {R"({"variant":"served","settings":[{"id":"main","levelTime":33}],"weapons":[]})",
         "The configuration has no weapons"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove_all(m_dataDir);
        InProcessConfigService service;
        service.WriteConfig(c.text);
        const std::string base = InProcessConfigService::Base("");
        engine::LogCapture log;
        for (const bool online : {true, false}) {
            SCOPED_TRACE(online ? "online" : "offline");
            service.fault = [online](InProcessConfigService::ERequest, const engine::FakeWebCall&) {
                return online ? std::nullopt : std::optional(engine::FakeWebAnswer::Refused());
            };
            const float levelTime = Start(base);
            ASSERT_TRUE(m_variant == "A" || m_variant == "B") << m_variant;
            EXPECT_EQ(levelTime, m_variant == "A" ? 45.0f : 40.0f);
        }
        EXPECT_TRUE(log.HasFragment(c.logged));
    }
}

// A service that is slow or silent holds no frame up: the loading view is drawn frame after frame
// while the client waits, on a clock that stands still, and the match starts at game time 0 with
// whatever configuration the client settled on.
TEST_F(ConfigurationStartup, FramesGoOnWhileTheServiceHasNotAnswered) {
    using ERequest = InProcessConfigService::ERequest;
    const struct {
        const char* name;
        ERequest slow;
        engine::FakeWebAnswer answer;
        const char* variant;  // nullptr: the data dir's own built-in variant
    } cases[] = {
        {"silent", ERequest::ClientId, engine::FakeWebAnswer::NeverAnswers(), nullptr},
        // The configuration trickles in at 200 bytes a second.
        {"dripping", ERequest::Configuration,
         [] {
             engine::FakeWebAnswer answer = engine::FakeWebAnswer::Text(kServed);
             answer.bytesPerSecond = 200;
             return answer;
         }(),
         "served"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dataDir);
        NewProcess();
        InProcessConfigService service;
        service.WriteConfig(kServed);
        service.fault = [&c](ERequest request, const engine::FakeWebCall&) {
            return request == c.slow ? std::optional(c.answer) : std::nullopt;
        };
        AppOptions options;
        options.headless = true;
        options.frames = 1;
        options.dataDir = m_dataDir.string();
        options.configServer = InProcessConfigService::Base("");
        SiegeApp app(options);
        ASSERT_TRUE(app.Start()) << app.Error();
        engine::Scene& scene = app.GetScene();
        const engine::Time& time = app.Loop().GetTime();
        int waited = 0;
        while (app.LoadsConfiguration()) {
            ASSERT_NE(scene.FindObject(kLoadingViewName), nullptr) << "frame " << waited;
            ASSERT_TRUE(app.Step());
            ++waited;
        }
        // Each request's deadline is seconds of real time away: many frames were drawn meanwhile.
        EXPECT_GT(waited, 60);
        EXPECT_GT(time.RealTimeSinceStartup(), 1.0);
        EXPECT_EQ(time.GameTime(), 0.0);
        EXPECT_FALSE(time.IsPaused());
        const Config& config = scene.Container().Resolve<Config>();
        ASSERT_NE(config.GetConfigData(), nullptr);
        if (c.variant) {
            EXPECT_EQ(config.GetConfigData()->variant, c.variant);
        } else {
            EXPECT_TRUE(config.GetConfigData()->variant == "A" || config.GetConfigData()->variant == "B");
        }
        // The game scene took the loading scene's place, and --frames counts its frames only.
        EXPECT_NE(scene.FindObject(kStartViewName, true), nullptr);
        EXPECT_TRUE(app.Step());
        EXPECT_FALSE(app.Step());
        EXPECT_EQ(app.Finish(), 0);
    }
}

// A window closed (or a quit asked) before the service answered ends the run at once and cleanly,
// a recorded one too: no match began, so there is nothing to write or judge.
TEST_F(ConfigurationStartup, AQuitWhileTheServiceHasNotAnsweredEndsTheRun) {
    InProcessConfigService service;
    service.fault = [](InProcessConfigService::ERequest, const engine::FakeWebCall&) {
        return std::optional(engine::FakeWebAnswer::NeverAnswers());
    };
    AppOptions options;
    options.headless = true;
    options.dataDir = m_dataDir.string();
    options.configServer = InProcessConfigService::Base("");
    options.recordFile = (m_dataDir / "run.replay").string();
    SiegeApp app(options);
    ASSERT_TRUE(app.Start()) << app.Error();
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(app.Step());
    ASSERT_TRUE(app.LoadsConfiguration());
    app.Loop().RequestQuit();
    EXPECT_FALSE(app.Step());
    EXPECT_EQ(app.Finish(), 0);
}

TEST(ConfigServerOption, OnlyAPlainServiceAddressIsTaken) {
    const auto good = ParseCommandLine({"--config-server", "http://127.0.0.1:8765/configuration-feeder"});
    ASSERT_FALSE(good.exitCode) << good.message;
    EXPECT_EQ(good.options.configServer, "http://127.0.0.1:8765/configuration-feeder");
    for (const char* bad : {"file:///etc/configuration-feeder", "http://h/configuration-feeder?x=1",
                            "http://user:secret@h/configuration-feeder", "http://h/a b", "ftp://h/"}) {
        const auto parsed = ParseCommandLine({"--config-server", bad});
        ASSERT_TRUE(parsed.exitCode) << bad;
        EXPECT_NE(*parsed.exitCode, 0) << bad;
        EXPECT_NE(parsed.message.find("without a query"), std::string::npos) << parsed.message;
    }
}

}  // namespace
}  // namespace game
