#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/MirelConfigServerDataLoader.h"
#include "modules/game_configuration/MirelConfigServerRequests.h"
#include "modules/game_configuration/WebRequestHelper.h"
#include "tests/modules/game_configuration/ConfigServiceFake.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"

namespace MirelModules::GameConfiguration {
namespace {

using Loader = MirelConfigServerDataLoader;
using testing::ConfigServiceFake;
using testing::ConfigTest;

constexpr const char* kDefaultConfig = "Configs/GameConfig";

class ConfigServerClientTest : public ConfigTest {
protected:
    ConfigServerClientTest() {
        engine::MainThread::BindToCurrentThread();
        WebRequestHelper::SetScene(&m_scene);
        Loader::SetServerUrl(EServerType::DEVELOPMENT, m_service.Base("/dev"));
        Loader::SetServerUrl(EServerType::PRODUCTION, m_service.Base("/prod"));
        m_settings->selectedServerAppId = "app-1";
        engine::DeviceInfo device;
        device.appVersion = "2.3.4";
        engine::SetDevice(device);
    }
    ~ConfigServerClientTest() override {
        WebRequestHelper::SetScene(nullptr);
        engine::async::DiscardMainThreadWork();
    }

    std::unique_ptr<Loader> MakeLoader() {
        auto loader =
            std::make_unique<Loader>(m_settings, std::make_shared<GeneratedFileSettings>(), m_tracker);
        loader->OnConfigDataLoadError = [this] { ++m_loadErrors; };
        return loader;
    }

    // Runs a full load and frames until it has an outcome (or a few real seconds passed).
    void Load(Loader& loader) {
        m_loaded.reset();
        const int errorsBefore = m_loadErrors;
        loader.LoadAsync<ConfigData>(
            [this](std::shared_ptr<ConfigData> config) { m_loaded = std::move(config); });
        RunUntil([&] {
            return (m_loaded != nullptr || m_loadErrors != errorsBefore) && !WebRequestHelper::Runner();
        });
        m_loop.RunFrames(2);  // the runner's object goes at the end of a frame
    }

    template <typename Done>
    void RunUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            m_loop.RunFrame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::vector<std::string> SeenPaths() const {
        std::vector<std::string> paths;
        for (const auto& seen : m_service.Seen()) {
            paths.push_back(seen.method + " " + seen.path +
                            (seen.params.count("coordinate.clientId") ? " +client" : ""));
        }
        return paths;
    }

    std::string Stored(const char* key) { return m_prefs.Store().GetString(key, "<none>"); }

    ConfigServiceFake m_service;
    std::shared_ptr<MirelConfigServerSettings> m_settings = std::make_shared<MirelConfigServerSettings>();
    std::shared_ptr<GameConfigurationTracker> m_tracker = std::make_shared<GameConfigurationTracker>();
    engine::Time m_time{engine::Time::Mode::Virtual};
    engine::Scene m_scene;
    engine::FrameLoop m_loop{m_scene, m_time};
    std::shared_ptr<ConfigData> m_loaded;
    int m_loadErrors = 0;
};

TEST_F(ConfigServerClientTest, FirstStartAsksThreeTimesAndCachesEverything) {
    auto loader = MakeLoader();
    Load(*loader);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "served");
    EXPECT_EQ(AConfigData::Current(), m_loaded);
    EXPECT_EQ(m_tracker->UserData().config, "served");

    EXPECT_EQ(SeenPaths(), (std::vector<std::string>{"POST /dev/configuration-feeder/clientId",
                                                     "GET /dev/configuration-feeder/config",
                                                     "GET /dev/configuration-feeder/config +client"}));
    const auto seen = m_service.Seen();
    EXPECT_EQ(seen[0].body, "appId%3dapp-1");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    const std::multimap<std::string, std::string> versionQuery{{"coordinate.appId", "app-1"},
                                                               {"coordinate.appVersion", "2.3.4"},
                                                               {"coordinate.dataVersion", "0.0.0"},
                                                               {"protocolVersion", "2.0"}};
    EXPECT_EQ(seen[1].params, versionQuery);
    EXPECT_EQ(seen[2].params.find("coordinate.dataVersion")->second, "1.0.0");
    EXPECT_EQ(seen[2].params.find("coordinate.clientId")->second, "client-1");

    EXPECT_EQ(Stored(Loader::CACHED_CLIENT_ID_KEY), "client-1");
    EXPECT_EQ(Stored(Loader::CACHED_DATA_VERSION_KEY), "1.0.0");
    EXPECT_EQ(Stored(Loader::CACHED_GAME_CONFIG_KEY), m_service.configText);

    for (const char* line : {"CreateClientId", "Client id: client-1", "DownloadConfigVersion",
                             "DownloadConfig", "Returning Mirel server config"}) {
        EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, line)) << line;
    }
    EXPECT_TRUE(m_log.HasFragment("SendRequest :: url: " + m_service.Base("/dev") + "/clientId"));
    EXPECT_EQ(WebRequestHelper::Runner(), nullptr);
    EXPECT_EQ(WebRequestHelper::RequestsInFlight(), 0);
    EXPECT_EQ(m_scene.FindObject(WebRequestHelper::OBJECT_NAME), nullptr);
}

TEST_F(ConfigServerClientTest, UnchangedVersionAsksOnlyForTheVersion) {
    auto loader = MakeLoader();
    Load(*loader);
    m_service.ClearSeen();
    m_service.Set([&] { m_service.configText = R"({"variant":"newer"})"; });

    Load(*loader);
    EXPECT_EQ(SeenPaths(), std::vector<std::string>{"GET /dev/configuration-feeder/config"});
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "served");
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Returning Cached config"));

    // After the cache is cleared the same version downloads again.
    loader->ClearConfigCache();
    EXPECT_FALSE(m_prefs.Store().HasKey(Loader::CACHED_GAME_CONFIG_KEY));
    m_service.ClearSeen();
    Load(*loader);
    EXPECT_EQ(SeenPaths(), (std::vector<std::string>{"GET /dev/configuration-feeder/config",
                                                     "GET /dev/configuration-feeder/config +client"}));
    EXPECT_EQ(m_loaded->variant, "newer");

    // A cleared user cache asks for a new client id.
    loader->ClearUserCache();
    m_service.ClearSeen();
    Load(*loader);
    EXPECT_EQ(SeenPaths().front(), "POST /dev/configuration-feeder/clientId");
}

TEST_F(ConfigServerClientTest, EqualVersionWithoutCachedTextUsesTheDefault) {
    m_prefs.Store().SetString(Loader::CACHED_CLIENT_ID_KEY, "kept");
    m_prefs.Store().SetString(Loader::CACHED_DATA_VERSION_KEY, "1.0.0");
    auto loader = MakeLoader();
    Load(*loader);
    EXPECT_EQ(SeenPaths(), std::vector<std::string>{"GET /dev/configuration-feeder/config"});
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "default");
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Client id: kept"));
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Returning Default config"));
}

TEST_F(ConfigServerClientTest, UnreachableServiceFallsBackToTheDefault) {
    Loader::SetServerUrl(EServerType::DEVELOPMENT, "http://127.0.0.1:1/configuration-feeder");
    auto loader = MakeLoader();
    Load(*loader);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "default");
    EXPECT_TRUE(m_log.HasFragment(testing::kGameConfigPrefix + "Login Error: 0 :: NetworkError: "));
    EXPECT_EQ(m_loadErrors, 0);

    // ...and without a default resource nothing can be provided.
    engine::Resources::ScopedOverride hidden(kDefaultConfig, std::nullopt);
    Load(*loader);
    EXPECT_EQ(m_loaded, nullptr);
    EXPECT_EQ(m_loadErrors, 1);
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Error,
                             "Couldn't find 'Configs/GameConfig' file on a Resource folder"));
}

TEST_F(ConfigServerClientTest, ProductionAndDevelopmentEndpoints) {
    for (const auto& [type, prefix] :
         {std::pair{EServerType::PRODUCTION, "/prod/"}, std::pair{EServerType::DEVELOPMENT, "/dev/"}}) {
        SCOPED_TRACE(prefix);
        m_prefs.Store().DeleteAll();
        m_service.ClearSeen();
        m_settings->selectedServerType = type;
        auto loader = MakeLoader();
        Load(*loader);
        const auto seen = m_service.Seen();
        ASSERT_EQ(seen.size(), 3u);
        for (const auto& request : seen) EXPECT_EQ(request.path.rfind(prefix, 0), 0u) << request.path;
    }
    EXPECT_EQ(Loader::GetServerUrl(static_cast<EServerType>(7)), m_service.Base("/dev"));
}

TEST_F(ConfigServerClientTest, AnswersCannotChangeTheAddress) {
    m_settings->selectedServerAppId = "my app&x=1";
    m_service.Set([&] {
        m_service.clientId = "id&coordinate.appId=evil#frag/ x";
        m_service.dataVersion = "2.0 &b=#/";
    });
    auto loader = MakeLoader();
    Load(*loader);
    ASSERT_NE(m_loaded, nullptr);
    const auto seen = m_service.Seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].body, "appId%3dmy%20app%26x%3d1");
    const auto& query = seen[2].params;
    EXPECT_EQ(query.count("coordinate.appId"), 1u);
    EXPECT_EQ(query.find("coordinate.appId")->second, "my app&x=1");
    EXPECT_EQ(query.find("coordinate.clientId")->second, "id&coordinate.appId=evil#frag/ x");
    EXPECT_EQ(query.find("coordinate.dataVersion")->second, "2.0 &b=#/");
    EXPECT_EQ(query.count("x") + query.count("b"), 0u);
    EXPECT_EQ(seen[2].path, "/dev/configuration-feeder/config");
}

TEST_F(ConfigServerClientTest, BadDownloadsFallBackAndAreNotCached) {
    m_service.Set([&] { m_service.configStatus = 500; });
    auto loader = MakeLoader();
    Load(*loader);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "default");
    EXPECT_TRUE(m_log.HasFragment(testing::kGameConfigPrefix +
                                  "Couldn't load game config from server: erroCorde = 500 :: HttpError: "));
    EXPECT_TRUE(m_log.HasFragment(" :: url: " + m_service.Base("/dev") + "/config?"));

    m_service.Set([&] {
        m_service.configStatus = 200;
        m_service.configText = "{ not json";
    });
    Load(*loader);
    EXPECT_EQ(m_loaded->variant, "default");
    EXPECT_FALSE(m_prefs.Store().HasKey(Loader::CACHED_GAME_CONFIG_KEY));
    EXPECT_FALSE(m_prefs.Store().HasKey(Loader::CACHED_DATA_VERSION_KEY));
    EXPECT_EQ(m_loadErrors, 0);
}

TEST_F(ConfigServerClientTest, CachedAndDefaultLoadsNeedNoNetwork) {
    m_prefs.Store().SetString(Loader::CACHED_GAME_CONFIG_KEY, R"({"variant":"cached"})");
    auto loader = MakeLoader();
    std::shared_ptr<ConfigData> got;
    loader->LoadCachedDataAsync<ConfigData>([&](std::shared_ptr<ConfigData> c) { got = c; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->variant, "cached");
    loader->LoadDefaultDataAsync<ConfigData>([&](std::shared_ptr<ConfigData> c) { got = c; });
    EXPECT_EQ(got->variant, "default");

    engine::Resources::ScopedOverride hidden(kDefaultConfig, std::nullopt);
    got.reset();
    loader->LoadDefaultDataAsync<ConfigData>([&](std::shared_ptr<ConfigData> c) { got = c; });
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(m_loadErrors, 0);
    EXPECT_TRUE(m_service.Seen().empty());
}

// A cached text that does not read (kept by an older build) is passed over for the default.
TEST_F(ConfigServerClientTest, UnreadableCachedTextFallsBackToTheDefault) {
    m_prefs.Store().SetString(Loader::CACHED_GAME_CONFIG_KEY, "{ not json");
    auto loader = MakeLoader();
    std::shared_ptr<ConfigData> got;
    loader->LoadCachedDataAsync<ConfigData>([&](std::shared_ptr<ConfigData> c) { got = c; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->variant, "default");
    EXPECT_EQ(loader->LastSource(), EConfigSource::Default);
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Returning Cached config"));
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Returning Default config"));
    EXPECT_EQ(m_tracker->UserData().config, "default");
}

TEST_F(ConfigServerClientTest, LoaderGoneBeforeTheAnswerIsHarmless) {
    auto loader = MakeLoader();
    loader->LoadAsync<ConfigData>(
        [this](std::shared_ptr<ConfigData> config) { m_loaded = std::move(config); });
    loader.reset();
    RunUntil([&] { return WebRequestHelper::Runner() == nullptr; });
    EXPECT_EQ(m_loaded, nullptr);
}

TEST_F(ConfigServerClientTest, RunnerLivesThroughAChainOfRequests) {
    RequestRunner* first = nullptr;
    RequestRunner* during = nullptr;
    int completed = 0;
    WebRequestHelper::StartWebRequest(
        engine::WebRequest::Get(m_service.Base() + "/config"),
        [&](const engine::WebRequest&) {
            ++completed;
            WebRequestHelper::StartWebRequest(
                engine::WebRequest::Get(m_service.Base() + "/config"),
                [&](const engine::WebRequest& second) {
                    ++completed;
                    during = WebRequestHelper::Runner();
                    EXPECT_EQ(second.Text(), "1.0.0");
                },
                true);
        },
        true);
    first = WebRequestHelper::Runner();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WebRequestHelper::RequestsInFlight(), 1);
    RunUntil([&] { return completed == 2; });
    EXPECT_EQ(during, first);
    EXPECT_EQ(WebRequestHelper::Runner(), nullptr);
    EXPECT_EQ(WebRequestHelper::RequestsInFlight(), 0);
    m_loop.RunFrames(1);
    EXPECT_EQ(m_scene.FindObject(WebRequestHelper::OBJECT_NAME), nullptr);

    WebRequestHelper::SetScene(nullptr);
    EXPECT_THROW(WebRequestHelper::StartWebRequest(engine::WebRequest::Get(m_service.Base()), {}, true),
                 std::logic_error);
}

TEST(ConfigServerRequests, FormBodyEncoding) {
    const struct {
        const char* text;
        const char* body;
    } cases[] = {
        {"appId=abc", "appId%3dabc"},
        {"appId=a b", "appId%3da%20b"},
        {"@&;:<>=?'/\\!#%+$,{}|^[]\"`",
         "%40%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%22%60"},
        {"a-b_c.d~e*(f)", "a-b_c.d~e*(f)"},
        {"\t\x7f\xc3\xa9", "%09%7f%c3%a9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConfigServerRequests::EncodeFormBody(c.text), c.body);
    }
}

TEST(ConfigServerSettings, ValidationTexts) {
    std::vector<std::string> errors;
    MirelConfigServerSettings settings;
    EXPECT_FALSE(settings.IsValid(errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"At least 1 server option has to be set",
                                                "the selected server option has to have 'appId' defined"}));
    settings.serverOptions.push_back({"dev", "app", EServerType::DEVELOPMENT});
    settings.selectedServerAppId = "app";
    EXPECT_TRUE(settings.IsValid(errors));

    MirelConfigServerDataLoader loader(nullptr, nullptr, nullptr);
    EXPECT_FALSE(loader.IsValid(errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"Invalid Config Server Settings", "Invalid File settings"}));

    EXPECT_EQ((ConfigServerData{"a", "x", EServerType::PRODUCTION}),
              (ConfigServerData{"b", "x", EServerType::PRODUCTION}));
    EXPECT_NE((ConfigServerData{"a", "x", EServerType::PRODUCTION}),
              (ConfigServerData{"a", "x", EServerType::DEVELOPMENT}));
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
