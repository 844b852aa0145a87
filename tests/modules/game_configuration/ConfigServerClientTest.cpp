// The remote configuration client against mirel-config's local service (in-process): the
// handshake, the cache, the fallbacks, the settings that shape the requests, and the helper that
// runs them. ConfigServerFaultsTest.cpp runs the same client against a misbehaving service.
#include "modules/game_configuration/internal/MirelConfigServerRequests.h"
#include "tests/modules/game_configuration/ConfigServerClientFixture.h"

namespace MirelModules::GameConfiguration {
namespace {

using testing::ConfigServerClientTest;
using testing::InProcessConfigService;

// Resource path of the packaged default, the last fallback of a load. Tests hide it with a
// ScopedOverride of nullopt, so that a load has nothing left to return.
constexpr const char* kDefaultConfig = "Configs/GameConfig";

// With empty preferences each request depends on the one before: the client id is issued first,
// the version is asked next, and the configuration request carries both values. The answers then
// go into the preferences that the next start reads.
TEST_F(ConfigServerClientTest, FirstStartAsksThreeTimesAndCachesEverything) {
    auto loader = MakeLoader();
    Load(*loader);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "served");
    EXPECT_EQ(loader->LastSource(), EConfigSource::Server);
    EXPECT_EQ(AConfigData::Current(), m_loaded);
    EXPECT_EQ(m_tracker->UserData().config, "served");

    // The version and the configuration share one path. What tells them apart is the client id in
    // the query, which Seen() marks as "+client".
    EXPECT_EQ(m_service.Seen(), (std::vector<std::string>{"POST /dev/configuration-feeder/clientId",
                                                          "GET /dev/configuration-feeder/config",
                                                          "GET /dev/configuration-feeder/config +client"}));
    const auto& calls = m_service.transport.Calls();
    // The body is escaped as a whole, its separator included: "appId=app-1" goes out with "%3d" in
    // place of the equals sign.
    EXPECT_EQ(calls[0].body, "appId%3dapp-1");
    // The complete query is compared, so an additional parameter fails the test as well as a lost
    // one. "0.0.0" is what goes out while no version is stored; "2.3.4" is the app version the
    // fixture gave the device.
    const std::multimap<std::string, std::string> versionQuery{{"coordinate.appId", "app-1"},
                                                               {"coordinate.appVersion", "2.3.4"},
                                                               {"coordinate.dataVersion", "0.0.0"},
                                                               {"protocolVersion", "2.0"}};
    EXPECT_EQ(calls[1].address.QueryValues(), versionQuery);
    const std::string clientId = Stored(Loader::CACHED_CLIENT_ID_KEY);
    const std::string version = MirelTools::LocalConfigService::VersionOf(testing::kServedConfig);
    const auto configQuery = calls[2].address.QueryValues();
    EXPECT_EQ(configQuery.find("coordinate.dataVersion")->second, version);
    EXPECT_EQ(configQuery.find("coordinate.clientId")->second, clientId);

    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test: the rest of the id is free to differ from run to run.
    EXPECT_EQ(clientId.rfind("local-", 0), 0u) << clientId;
    EXPECT_EQ(Stored(Loader::CACHED_DATA_VERSION_KEY), version);
    EXPECT_EQ(Stored(Loader::CACHED_GAME_CONFIG_KEY), testing::kServedConfig);

    for (const std::string& line :
         {std::string("CreateClientId"), "Client id: " + clientId, std::string("DownloadConfigVersion"),
          std::string("DownloadConfig"), std::string("Returning Mirel server config")}) {
        EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, line)) << line;
    }
    EXPECT_TRUE(
        m_log.HasFragment("SendRequest :: url: " + InProcessConfigService::Base("/dev") + "/clientId"));
    // Load() waits for the runner to go and then runs two more frames. The last check needs them,
    // because the runner's scene object outlives the Runner() pointer until the end of a frame.
    EXPECT_EQ(WebRequestHelper::Runner(), nullptr);
    EXPECT_EQ(WebRequestHelper::RequestsInFlight(), 0);
    EXPECT_EQ(m_scene.FindObject(WebRequestHelper::OBJECT_NAME), nullptr);
}

// The steps build on one set of preferences: each load starts from what the previous one stored,
// and ClearCalls() before it makes Seen() show that load alone. Reordering the steps changes the
// expected requests.
TEST_F(ConfigServerClientTest, UnchangedVersionAsksOnlyForTheVersion) {
    auto loader = MakeLoader();
    Load(*loader);
    m_service.transport.ClearCalls();

    Load(*loader);
    // The stored id saves the POST, and a version equal to the stored one saves the download, so a
    // single request remains.
    EXPECT_EQ(m_service.Seen(), std::vector<std::string>{"GET /dev/configuration-feeder/config"});
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "served");
    EXPECT_EQ(loader->LastSource(), EConfigSource::Cache);
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Returning Cached config"));

    // A changed file is a new version: the next start downloads it.
    m_service.WriteConfig(R"({"variant":"newer"})");
    m_service.transport.ClearCalls();
    Load(*loader);
    // The two requests are the version check, whose answer now differs from the stored version,
    // and the download. The client id is still stored and isn't asked for again.
    EXPECT_EQ(m_service.Seen().size(), 2u);
    EXPECT_EQ(m_loaded->variant, "newer");

    // After the cache is cleared the same version downloads again.
    loader->ClearConfigCache();
    EXPECT_FALSE(m_prefs.Store().HasKey(Loader::CACHED_GAME_CONFIG_KEY));
    m_service.transport.ClearCalls();
    Load(*loader);
    // The download shows that the stored version was dropped together with the text. Had it
    // stayed, the versions would be equal and the load would end with the default after one
    // request, as in EqualVersionWithoutCachedTextUsesTheDefault. The client id survives, since no
    // POST is sent.
    EXPECT_EQ(m_service.Seen(), (std::vector<std::string>{"GET /dev/configuration-feeder/config",
                                                          "GET /dev/configuration-feeder/config +client"}));

    // A cleared user cache asks for a new client id.
    loader->ClearUserCache();
    m_service.transport.ClearCalls();
    Load(*loader);
    EXPECT_EQ(m_service.Seen().front(), "POST /dev/configuration-feeder/clientId");
}

// Seeds half a cache: a version equal to the service's, but no text. The loader goes by the
// version and doesn't download, finds no text to return and ends with the packaged default. Code
// that removes the cached text must therefore remove the version too.
TEST_F(ConfigServerClientTest, EqualVersionWithoutCachedTextUsesTheDefault) {
    m_prefs.Store().SetString(Loader::CACHED_CLIENT_ID_KEY, "kept");
    m_prefs.Store().SetString(Loader::CACHED_DATA_VERSION_KEY,
                              MirelTools::LocalConfigService::VersionOf(testing::kServedConfig));
    auto loader = MakeLoader();
    Load(*loader);
    EXPECT_EQ(m_service.Seen(), std::vector<std::string>{"GET /dev/configuration-feeder/config"});
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "default");
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Client id: kept"));
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info, "Returning Default config"));
}

// A cached text that no longer reads is dropped and downloaded again, not served as the default
// on every start until the service's version changes.
TEST_F(ConfigServerClientTest, UnreadableCachedTextIsDroppedAndDownloadedAgain) {
    // The stored version must equal the service's here. With a different one the loader would
    // download anyway, and the damaged text would not be what caused it.
    const std::string version = MirelTools::LocalConfigService::VersionOf(testing::kServedConfig);
    m_prefs.Store().SetString(Loader::CACHED_CLIENT_ID_KEY, "kept");
    m_prefs.Store().SetString(Loader::CACHED_DATA_VERSION_KEY, version);
    m_prefs.Store().SetString(Loader::CACHED_GAME_CONFIG_KEY, "{ not json");
    auto loader = MakeLoader();
    Load(*loader);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "served");
    EXPECT_EQ(loader->LastSource(), EConfigSource::Server);
    EXPECT_TRUE(
        LoggedConfig(engine::LogLevel::Error, "The cached configuration does not read; it is dropped"));
    // The last request is the download itself, made in the same load that found the damage, so the
    // player doesn't have to wait for another start to get the served configuration.
    EXPECT_EQ(m_service.Seen().back(), "GET /dev/configuration-feeder/config +client");
    EXPECT_EQ(Stored(Loader::CACHED_GAME_CONFIG_KEY), testing::kServedConfig);
    EXPECT_EQ(Stored(Loader::CACHED_DATA_VERSION_KEY), version);

    // Without the service the damaged text is dropped too, and the default is served.
    m_prefs.Store().SetString(Loader::CACHED_GAME_CONFIG_KEY, "{ not json");
    std::shared_ptr<ConfigData> got;
    // The callback has run by the time this returns: no frame is run before the result is checked.
    loader->LoadCachedDataAsync<ConfigData>([&](std::shared_ptr<ConfigData> c) { got = c; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->variant, "default");
    EXPECT_EQ(loader->LastSource(), EConfigSource::Default);
    // Text and version go together. A version left behind would match the service's on the next
    // load and bring up the default instead of a download.
    EXPECT_FALSE(m_prefs.Store().HasKey(Loader::CACHED_GAME_CONFIG_KEY));
    EXPECT_FALSE(m_prefs.Store().HasKey(Loader::CACHED_DATA_VERSION_KEY));
    EXPECT_EQ(m_tracker->UserData().config, "default");
}

// Takes away all three sources: the address can't be reached, the preferences hold no cached text
// and the default resource is hidden. Load() then ends through its error counter, as m_loaded
// stays null.
TEST_F(ConfigServerClientTest, NoConfigurationAtAllCallsTheLoadErrorOnce) {
    m_settings->developmentServerUrl = "http://unreachable.test/configuration-feeder";
    engine::Resources::ScopedOverride hidden(kDefaultConfig, std::nullopt);
    auto loader = MakeLoader();
    Load(*loader);
    EXPECT_EQ(m_loaded, nullptr);
    // Two things fail on the way, the login and the search for the default, and both are logged,
    // but the callback is raised once for the whole load.
    EXPECT_EQ(m_loadErrors, 1);
    EXPECT_TRUE(m_log.HasFragment(testing::kGameConfigPrefix + "Login Error: 0 :: NetworkError: "));
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Error,
                             "Couldn't find 'Configs/GameConfig' file on a Resource folder"));
}

TEST_F(ConfigServerClientTest, EndpointsComeFromTheSettings) {
    for (const auto& [type, prefix] :
         {std::pair{EServerType::PRODUCTION, "/prod/"}, std::pair{EServerType::DEVELOPMENT, "/dev/"}}) {
        SCOPED_TRACE(prefix);
        // Each pass needs a first start. With the id and version of the previous pass still
        // stored, the second pass would send one request instead of the three expected below.
        m_prefs.Store().DeleteAll();
        m_service.transport.ClearCalls();
        m_settings->selectedServerType = type;
        auto loader = MakeLoader();
        Load(*loader);
        ASSERT_EQ(m_service.Seen().size(), 3u);
        for (const auto& call : m_service.transport.Calls()) {
            EXPECT_EQ(call.address.path.rfind(prefix, 0), 0u) << call.url;
        }
    }
    // The class-wide addresses are the defaults, which name no live service; nothing sets them.
    EXPECT_EQ(Loader::GetServerUrl(static_cast<EServerType>(7)),
              MirelConfigServerSettings::DEFAULT_DEVELOPMENT_URL);
    EXPECT_EQ(Loader::GetServerUrl(EServerType::PRODUCTION),
              MirelConfigServerSettings::DEFAULT_PRODUCTION_URL);
}

// Stores a text without a version: the cached load doesn't need one, as there is no service answer
// to compare it with. None of the three loads runs a frame, so each callback has to come before
// its call returns.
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
    // got still holds the default from the load before; without the reset the null check below
    // would fail whatever this load did.
    got.reset();
    loader->LoadDefaultDataAsync<ConfigData>([&](std::shared_ptr<ConfigData> c) { got = c; });
    EXPECT_EQ(got, nullptr);
    // A missing default shows here as a null result and doesn't raise OnConfigDataLoadError. A
    // full load that ends the same way does raise it.
    EXPECT_EQ(m_loadErrors, 0);
    EXPECT_TRUE(m_service.transport.Calls().empty());
}

TEST_F(ConfigServerClientTest, LoaderGoneBeforeTheAnswerIsHarmless) {
    auto loader = MakeLoader();
    loader->LoadAsync<ConfigData>(
        [this](std::shared_ptr<ConfigData> config) { m_loaded = std::move(config); });
    // No frame has run since LoadAsync, so its callback is still outstanding when the loader goes.
    // The request belongs to the helper and runs to its end without the loader; the result is
    // dropped and the callback isn't called.
    loader.reset();
    RunUntil([&] { return WebRequestHelper::Runner() == nullptr; });
    EXPECT_EQ(m_loaded, nullptr);
}

// LoadAsync never throws past its callbacks: without a scene to run requests in, or when the scene
// goes while a request is in flight, the load ends through its error path.
TEST_F(ConfigServerClientTest, ALoadWithoutASceneOrLosingItEndsThroughItsCallbacks) {
    // Undoes what the fixture's constructor set. The first request then fails at once with
    // NO_SCENE_ERROR, nothing reaches the transport, and the load goes on to its fallback like
    // after any network error.
    WebRequestHelper::SetScene(nullptr);
    auto loader = MakeLoader();
    EXPECT_NO_THROW(Load(*loader));
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "default");
    EXPECT_TRUE(m_log.HasFragment(std::string("NetworkError: ") + WebRequestHelper::NO_SCENE_ERROR));
    EXPECT_TRUE(m_service.transport.Calls().empty());
    {
        engine::Resources::ScopedOverride hidden(kDefaultConfig, std::nullopt);
        EXPECT_NO_THROW(Load(*loader));
        // The counter runs over the whole test. The load before this one ended with the default
        // and added nothing, so the 1 comes from the load with the default hidden.
        EXPECT_EQ(m_loadErrors, 1);
    }

    // A scene load while the service keeps silent: the request is abandoned, the load falls back.
    WebRequestHelper::SetScene(&m_scene);
    // A request without an answer stays in flight, which gives the scene load below something to
    // interrupt. Otherwise the request could be finished before the scene goes.
    m_service.fault = [](InProcessConfigService::ERequest, const engine::FakeWebCall&) {
        return std::optional(engine::FakeWebAnswer::NeverAnswers());
    };
    m_scene.RegisterScene(1, [](engine::Scene&) {});
    // LoadAsync is called directly, because Load() would run frames until there is an outcome and
    // leave no moment to change the scene. The reset that Load() makes is therefore needed here.
    m_loaded.reset();
    loader->LoadAsync<ConfigData>(
        [this](std::shared_ptr<ConfigData> config) { m_loaded = std::move(config); });
    m_loop.RunFrames(3);
    ASSERT_NE(WebRequestHelper::Runner(), nullptr);
    // Loading a scene takes the runner with it at once, before another frame. The load hears of it
    // as a network error with status 0, and its result is checked after two further frames.
    m_scene.LoadSceneNow(1);
    EXPECT_EQ(WebRequestHelper::Runner(), nullptr);
    m_loop.RunFrames(2);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "default");
    EXPECT_TRUE(m_log.HasFragment(std::string("Login Error: 0 :: NetworkError: ") +
                                  WebRequestHelper::SCENE_UNLOADED_ERROR));
    // Both counters must return to zero: the helper's own and the engine's. An abandoned request
    // left in either would be a leak.
    EXPECT_EQ(WebRequestHelper::RequestsInFlight(), 0);
    EXPECT_EQ(engine::WebRequests::InFlight(), 0u);
}

// Starts the second request from inside the callback of the first, when the first is finished and
// nothing else is queued. The runner must not retire at that moment, or the second request would
// lose the object that runs it.
TEST_F(ConfigServerClientTest, RunnerLivesThroughAChainOfRequests) {
    RequestRunner* first = nullptr;
    RequestRunner* during = nullptr;
    int completed = 0;
    const std::string versionUrl = InProcessConfigService::Base() + "/config?coordinate.appId=a";
    WebRequestHelper::StartWebRequest(
        engine::WebRequest::Get(versionUrl),
        [&](const engine::WebRequest&) {
            ++completed;
            WebRequestHelper::StartWebRequest(
                engine::WebRequest::Get(versionUrl),
                [&](const engine::WebRequest& second) {
                    ++completed;
                    // Read inside the last callback, so it also shows that the runner is still
                    // there while that callback runs, and goes after it.
                    during = WebRequestHelper::Runner();
                    EXPECT_EQ(second.Text(),
                              MirelTools::LocalConfigService::VersionOf(testing::kServedConfig));
                },
                true);
        },
        true);
    // The runner exists as soon as the request is started, before any frame, and the request
    // already counts as in flight.
    first = WebRequestHelper::Runner();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WebRequestHelper::RequestsInFlight(), 1);
    RunUntil([&] { return completed == 2; });
    EXPECT_EQ(during, first);
    EXPECT_EQ(WebRequestHelper::Runner(), nullptr);
    EXPECT_EQ(WebRequestHelper::RequestsInFlight(), 0);
    m_loop.RunFrames(1);
    EXPECT_EQ(m_scene.FindObject(WebRequestHelper::OBJECT_NAME), nullptr);
}

// The cases fix the rules of the encoding: escapes are lower-case hex, a space becomes "%20" and
// not a plus, and text outside ASCII is escaped byte by byte, so a two-byte UTF-8 character gives
// two escapes. Letters and the signs of the fourth case pass unchanged.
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

// The four numbers differ on purpose of the check: a request that took the other group's deadline
// or cap would show it. The version request belongs to the handshake group (3 and 100), the
// configuration has its own pair (12 and 2000).
TEST(ConfigServerRequests, DeadlinesCapsAndRedirectsFollowTheSettings) {
    MirelConfigServerSettings settings;
    settings.requestTimeout = 3;
    settings.configRequestTimeout = 12;
    settings.maxHandshakeResponseBytes = 100;
    settings.maxConfigResponseBytes = 2000;
    auto version = ConfigServerRequests::DataVersion(settings, "1");
    auto config = ConfigServerRequests::Configuration(settings, "1", "v", "c");
    EXPECT_EQ(version->Timeout(), 3);
    EXPECT_EQ(version->Limits().maxResponseBytes, 100u);
    EXPECT_EQ(config->Timeout(), 12);
    EXPECT_EQ(config->Limits().maxResponseBytes, 2000u);
    EXPECT_EQ(config->Redirects(), engine::ERedirects::SameOrigin);

    // Every request has a deadline, even with settings that name none.
    settings.requestTimeout = 0;
    settings.configRequestTimeout = -1;
    settings.followRedirects = false;
    // Zero and negative values both give way to the value of default-constructed settings. The
    // client id request shares requestTimeout with the version request.
    EXPECT_EQ(ConfigServerRequests::ClientId(settings)->Timeout(),
              MirelConfigServerSettings().requestTimeout);
    config = ConfigServerRequests::Configuration(settings, "1", "v", "c");
    EXPECT_EQ(config->Timeout(), MirelConfigServerSettings().configRequestTimeout);
    EXPECT_EQ(config->Redirects(), engine::ERedirects::None);
}

// One errors vector serves all calls. It still held two texts after the first, yet the last
// comparison finds exactly the loader's two, so old texts are cleared and not added to.
TEST(ConfigServerSettings, ValidationTexts) {
    std::vector<std::string> errors;
    MirelConfigServerSettings settings;
    EXPECT_FALSE(settings.IsValid(errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"At least 1 server option has to be set",
                                                "the selected server option has to have 'appId' defined"}));
    settings.serverOptions.push_back({"dev", "app", EServerType::DEVELOPMENT});
    settings.selectedServerAppId = "app";
    EXPECT_TRUE(settings.IsValid(errors));

    // The null tracker adds no error: a loader can do without one, but not without its server and
    // file settings.
    MirelConfigServerDataLoader loader(nullptr, nullptr, nullptr);
    EXPECT_FALSE(loader.IsValid(errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"Invalid Config Server Settings", "Invalid File settings"}));

    // Equality ignores the first field, the label: "a" and "b" are equal with the same app id and
    // type. The type does count, so one app id may stand for both servers.
    EXPECT_EQ((ConfigServerData{"a", "x", EServerType::PRODUCTION}),
              (ConfigServerData{"b", "x", EServerType::PRODUCTION}));
    EXPECT_NE((ConfigServerData{"a", "x", EServerType::PRODUCTION}),
              (ConfigServerData{"a", "x", EServerType::DEVELOPMENT}));
}

TEST(ConfigServerSettings, DataAssetForm) {
    MirelConfigServerSettings settings;
    settings.requestTimeout = 7;
    settings.serverOptions.push_back({"local", "app-9", EServerType::PRODUCTION});
    settings.selectedServerAppId = "app-9";
    settings.selectedServerType = EServerType::PRODUCTION;
    settings.productionServerUrl = "http://127.0.0.1:8765/configuration-feeder";
    settings.maxConfigResponseBytes = 4096;
    settings.followRedirects = false;
    const MirelConfigServerSettings read = MirelConfigServerSettings::FromJson(settings.ToJson());
    EXPECT_EQ(read.ToJson(), settings.ToJson());
    // Comparing the two JSON texts can't notice a field that ToJson leaves out, as it would be
    // absent from both. The options and the address are therefore compared directly.
    EXPECT_EQ(read.serverOptions, settings.serverOptions);
    EXPECT_EQ(read.GetServerUrl(EServerType::PRODUCTION), settings.productionServerUrl);

    // Missing keys keep their defaults.
    const auto empty = MirelConfigServerSettings::FromJson("{}");
    EXPECT_EQ(empty.ToJson(), MirelConfigServerSettings().ToJson());

    // Covers wrong top-level shape, broken JSON, a fraction, numbers out of range, an unknown
    // server type and values of the wrong type. A zero timeout is refused in the text, although
    // the same value set in code is accepted and replaced by the default when a request is built.
    for (const char* bad :
         {"[]", "{", R"({"requestTimeout": 2.5})", R"({"requestTimeout": 0})", R"({"requestTimeout": 1e20})",
          R"({"maxConfigResponseBytes": -1})", R"({"selectedServerType": 2})",
          R"({"followRedirects": "yes"})", R"({"serverOptions": {}})", R"({"developmentServerUrl": 5})"}) {
        EXPECT_THROW(MirelConfigServerSettings::FromJson(bad), ConfigFormatError) << bad;
    }
    // The brackets are balanced, so depth is what sets this text apart. It must end in the same
    // exception as other bad input and not exhaust the stack.
    const std::string deep =
        R"({"serverOptions": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_THROW(MirelConfigServerSettings::FromJson(deep), ConfigFormatError);
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
