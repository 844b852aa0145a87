#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/SiegeApp.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/analytics/internal/FirebaseAdapter.h"
#include "modules/user_consent/UserConsentModule.h"
#include "tests/app/HeadlessOptions.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using MirelModules::Analytics::AnalyticsModule;

// What a new process starts without: trackers made by the last run, class-wide module state, the
// quit already announced.
void AsInANewProcess() {
    MirelModules::Analytics::TrackerRegistry::ForgetInstances();
    MirelModules::Analytics::FirebaseAdapter::ResetClassState();
    MirelModules::UserConsent::UserConsentModule::Reset();
    engine::AppLifecycle::ResetForTesting();
}

struct AmplitudeEvent {
    std::string name;
    Json userProperties;
};

// The Amplitude events of the analytics log, each with the user properties set just before it.
std::vector<AmplitudeEvent> AmplitudeEvents(const fs::path& log) {
    std::vector<AmplitudeEvent> events;
    std::ifstream file(log);
    Json properties;
    for (std::string line; std::getline(file, line);) {
        const Json entry = Json::parse(line);
        if (entry.at("service") != "Amplitude") continue;
        if (entry.at("call") == "SetUserProperties") properties = entry.at("properties");
        if (entry.at("call") == "LogEvent") events.push_back({entry.at("eventName"), properties});
    }
    return events;
}

// A property as text: events that waited in the queue carry their values as text.
std::string Text(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

AppOptions HeadlessRun(const fs::path& dataDir, long long frames) {
    AppOptions options;
    options.headless = true;
    options.seed = 7;
    options.frames = frames;
    options.dataDir = dataDir.string();
    return options;
}

class AppAnalytics : public ::testing::Test {
protected:
    AppAnalytics() : m_dataDir(TestDataDir("analytics-test")) { fs::remove_all(m_dataDir); }
    ~AppAnalytics() override {
        // The tests after these start as a new process would, too.
        AsInANewProcess();
        fs::remove_all(m_dataDir);
    }

    const fs::path m_dataDir;
};

TEST_F(AppAnalytics, TwoRunsOnOneDataDirLeaveBothRunsSessionsInTheAnalyticsLog) {
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        AsInANewProcess();
        SiegeApp app(HeadlessRun(m_dataDir, 150));
        ASSERT_TRUE(app.Start()) << app.Error();
        EXPECT_EQ(app.Run(), 0);
    }

    // The shipped settings give the desktop build an attribution at once, so the session events are
    // sent during each run; the attribution's own events come between them.
    std::vector<AmplitudeEvent> events;
    int attributionsReceived = 0;
    for (auto& event : AmplitudeEvents(m_dataDir / "analytics.jsonl")) {
        attributionsReceived += event.name == "INSTALL_PARAMETERS_RECEIVED";
        if (event.name.starts_with("LAUNCH_")) events.push_back(std::move(event));
    }
    EXPECT_EQ(attributionsReceived, 1) << "the second run's attribution is the same: nothing to report";
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED",
                                               "LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED",
                                               "LAUNCH_SESSION_COMPLETED"}));
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(Text(events[1].userProperties.at("session")), "1");
    EXPECT_EQ(Text(events[3].userProperties.at("session")), "2");
    for (const auto& event : events) {
        SCOPED_TRACE(event.name);
        // The session tracker's, the consent tracker's and the configuration tracker's properties.
        for (const char* key :
             {"session", "uuid", "cohort_day", "analytics_module_version", "ads_personalized",
              "user_consent_module_version", "config", "game_configuration_module_version"}) {
            EXPECT_TRUE(event.userProperties.contains(key)) << key;
        }
        // The configuration in use is the variant this data dir chose on its first start.
        EXPECT_EQ(Text(event.userProperties.at("config")), Text(events[0].userProperties.at("config")));
    }
    const std::string variant = Text(events[0].userProperties.at("config"));
    EXPECT_TRUE(variant == "A" || variant == "B") << variant;
}

// Events name the configuration that plays: a variant named for a run, not the stored choice.
TEST_F(AppAnalytics, EventsCarryTheVariantNamedForTheRun) {
    for (const char* variant : {"A", "B"}) {
        SCOPED_TRACE(variant);
        AsInANewProcess();
        AppOptions options = HeadlessRun(m_dataDir, 150);
        options.variant = variant;
        SiegeApp app(options);
        ASSERT_TRUE(app.Start()) << app.Error();
        EXPECT_EQ(app.Run(), 0);
        const auto events = AmplitudeEvents(m_dataDir / "analytics.jsonl");
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(Text(events.back().userProperties.at("config")), variant);
    }
}

// The attribution remembered beside the store belongs to it: a store started afresh hears it again,
// so its events carry the attribution and nothing waits for one that never comes.
TEST_F(AppAnalytics, AStoreStartedAfreshIsToldTheInstallAttributionAgain) {
    const auto attributions = [this] {
        int received = 0;
        for (const auto& event : AmplitudeEvents(m_dataDir / "analytics.jsonl"))
            received += event.name == "INSTALL_PARAMETERS_RECEIVED";
        return received;
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        AsInANewProcess();
        if (run == 2) {
            for (const char* file :
                 {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"})
                fs::remove(m_dataDir / file);
        }
        SiegeApp app(HeadlessRun(m_dataDir, 150));
        ASSERT_TRUE(app.Start()) << app.Error();
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(attributions(), run);
    }
    const auto events = AmplitudeEvents(m_dataDir / "analytics.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events.back().userProperties.contains("adjust_network_init"));
}

// A store whose header forbids writing (a newer SQLite wrote it) is the player's store all the same:
// every later run reads it and goes on as the same user, says once that it cannot write it, and
// leaves it as it is for the version that can.
TEST_F(AppAnalytics, AStoreThatCannotBeWrittenIsReadAtEveryRunAndLeftInPlace) {
    const auto runOnce = [this] {
        AsInANewProcess();
        SiegeApp app(HeadlessRun(m_dataDir, 150));
        ASSERT_TRUE(app.Start()) << app.Error();
        EXPECT_EQ(app.Run(), 0);
    };
    runOnce();
    const fs::path file = m_dataDir / "preferences.sqlite";
    {
        std::fstream store(file, std::ios::in | std::ios::out | std::ios::binary);
        store.seekp(18);
        store.put(3);  // the write version: readers may read, no writer may write
    }
    const auto bytes = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string locked = bytes();
    engine::LogCapture log;
    for (int run = 2; run <= 4; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        runOnce();
    }
    std::size_t firstLaunches = 0;
    std::size_t warnings = 0;
    for (const auto& entry : log.Entries()) {
        firstLaunches += entry.text.find("TrackEvent [AMPLITUDE]: LAUNCH_FIRST_TIME ::") != std::string::npos;
        warnings += entry.text.find("cannot be written") != std::string::npos;
    }
    EXPECT_EQ(firstLaunches, 0u) << "the player is not taken for a new user";
    EXPECT_EQ(warnings, 3u) << "each run says it once";
    EXPECT_EQ(bytes(), locked) << "the file is left as it is";
    const auto record = Json::parse(
        engine::MakeSqlitePreferencesStore(file.string())->GetString("AnalyticsModule_User_Data"));
    EXPECT_EQ(record.at("sessionCount"), 1) << "the first run's user, as that run stored it";
    for (const auto& entry : fs::directory_iterator(m_dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

TEST_F(AppAnalytics, TheModuleStartsOncePerRunNotAtEverySceneLoad) {
    AsInANewProcess();
    SiegeApp app(HeadlessRun(m_dataDir, 10));
    ASSERT_TRUE(app.Start()) << app.Error();
    app.Loop().RunFrames(5);
    AnalyticsModule* module = AnalyticsModule::Instance();
    ASSERT_NE(module, nullptr);

    app.GetScene().LoadScene(0);
    app.Loop().RunFrames(5);
    EXPECT_EQ(app.GetScene().LoadCount(), 2);
    EXPECT_EQ(AnalyticsModule::Instance(), module) << "the module's object survives the scene load";
    EXPECT_EQ(app.GetScene().FindAll<AnalyticsModule>(true).size(), 1u);
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(AppAnalytics, LosingAndRegainingFocusPausesAndResumesTheSession) {
    AsInANewProcess();
    SiegeApp app(HeadlessRun(m_dataDir, 10));
    ASSERT_TRUE(app.Start()) << app.Error();
    app.Loop().RunFrames(5);
    ASSERT_TRUE(AnalyticsModule::IsInitialized());

    engine::AppLifecycle::NotifyPaused(true);
    app.Loop().RunFrames(2);
    engine::AppLifecycle::NotifyPaused(false);
    EXPECT_EQ(app.Run(), 0);

    int uploads = 0;
    std::ifstream file(m_dataDir / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) {
        const Json entry = Json::parse(line);
        if (entry.at("service") == "Amplitude" && entry.at("call") == "UploadEvents") ++uploads;
    }
    EXPECT_EQ(uploads, 2) << "one at the pause, one at the quit";
}

// A headless run ended by a signal takes the quit path a closed window takes: the session is
// completed, the events uploaded, the store left with the session closed.
TEST_F(AppAnalytics, ASignalEndsAHeadlessRunThroughTheQuitPath) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::remove_all(m_dataDir);
        AsInANewProcess();
        int frames = 0;
        {
            SiegeApp app(HeadlessRun(m_dataDir, 1'000'000));
            ASSERT_TRUE(app.Start()) << app.Error();
            auto raiser = app.Loop().AddScopedHook(engine::FrameLoop::Phase::Update, [&frames, signal] {
                if (++frames == 60) std::raise(signal);
            });
            EXPECT_EQ(app.Run(), 128 + signal);
        }
        EXPECT_LT(frames, 70) << "the run goes on after the signal";

        auto store = engine::MakeSqlitePreferencesStore((m_dataDir / "preferences.sqlite").string());
        const Json session = Json::parse(store->GetString("AnalyticsModule_User_Data", "{}"));
        EXPECT_EQ(session.value("hasOpenSession", true), false);
        // Sent, or (while the start-up's events still drain) stored to be sent at the next start.
        std::vector<std::string> names;
        for (const auto& event : AmplitudeEvents(m_dataDir / "analytics.jsonl")) names.push_back(event.name);
        const bool sent = std::find(names.begin(), names.end(), "LAUNCH_SESSION_COMPLETED") != names.end();
        const bool queued =
            store->GetString("Analytics_Events_To_Track", "").find("\"LAUNCH_SESSION_COMPLETED\"") !=
            std::string::npos;
        EXPECT_TRUE(sent || queued);
        std::string lastCall;
        std::ifstream file(m_dataDir / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) {
            const Json entry = Json::parse(line);
            if (entry.at("service") == "Amplitude") lastCall = entry.at("call");
        }
        EXPECT_EQ(lastCall, "UploadEvents");
    }
}

}  // namespace
}  // namespace game
