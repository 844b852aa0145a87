// The remote configuration client against a misbehaving service: each of the three requests in
// turn is refused, answered with an error status, dripped, left silent, answered too large,
// malformed, empty or hostile. Every case falls back (cached text, else the default), logs its
// text, caches nothing bad and never asks an address the answer made up. The last test runs the
// client through libcurl against mirel-config's service on a real loopback port.
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/platform/WebTransport.h"
#include "tests/modules/game_configuration/ConfigServerClientFixture.h"

namespace MirelModules::GameConfiguration {
namespace {

using engine::FakeWebAnswer;
using testing::ConfigServerClientTest;
using testing::InProcessConfigService;
using ERequest = InProcessConfigService::ERequest;

// Bytes keep arriving, but too slowly: 1000 bytes at 2 per second take 500 seconds. A timeout that
// merely watched for silence would let this run on; the deadline has to cover the whole transfer.
FakeWebAnswer Dripping(std::size_t bytes) {
    FakeWebAnswer answer = FakeWebAnswer::Text(std::string(bytes, 'd'));
    answer.bytesPerSecond = 2.0;
    return answer;
}

// The text would be acceptable if it came in time, so the delay alone makes the request fail.
FakeWebAnswer Late(double seconds) {
    FakeWebAnswer answer = FakeWebAnswer::Text("1.0.0");
    answer.delaySeconds = seconds;
    return answer;
}

// One fault on one of the three requests. The other two are answered normally, so the requests
// before the faulty one succeed and the load gets as far as the fault.
struct FaultCase {
    const char* name;
    ERequest request;
    FakeWebAnswer answer;
    const char* logged;  // a fragment of the error line
};

// Nine faults apply to each of the three requests, which makes 27 cases; five more concern the
// content of one particular answer. The test runs these 32 cases twice, with and without a cache.
std::vector<FaultCase> FaultCases() {
    std::vector<FaultCase> cases;
    for (const ERequest request : {ERequest::ClientId, ERequest::DataVersion, ERequest::Configuration}) {
        // The client id and the version share one deadline and one size cap, the configuration has
        // its own. Faults that exceed a limit choose their numbers by this.
        const bool handshake = request != ERequest::Configuration;
        cases.push_back(
            {"unreachable", request, FakeWebAnswer::Refused(), ":: NetworkError: Failed to connect"});
        cases.push_back({"404", request, FakeWebAnswer::Text("gone", 404), "404 :: HttpError: HTTP 404"});
        cases.push_back({"503", request, FakeWebAnswer::Text("busy", 503), "503 :: HttpError: HTTP 503"});
        cases.push_back({"slow drip", request, Dripping(1000), ":: NetworkError: Operation timed out"});
        cases.push_back(
            {"silent", request, FakeWebAnswer::NeverAnswers(), ":: NetworkError: Operation timed out"});
        // The delays of 5 and 31 seconds are measured against the default timeouts, which the
        // fixture leaves alone. Raising those defaults beyond the delays would let the late
        // answers through and break these cases.
        cases.push_back({"late beyond the deadline", request, Late(handshake ? 5.0 : 31.0),
                         ":: NetworkError: Operation timed out"});
        // The 5000 bytes exceed the cap of 4096 set by ConfigServerFaultsTest; the 70,000 exceed
        // the default handshake cap, which isn't changed here.
        cases.push_back({"oversize", request,
                         FakeWebAnswer::Text(std::string(handshake ? 70'000 : 5000, 'x')),
                         ":: NetworkError: response too large"});
        cases.push_back(
            {"redirect to another host", request,
             FakeWebAnswer::Redirect("http://elsewhere.test/configuration-feeder/config"),
             "NetworkError: redirect to http://elsewhere.test/configuration-feeder/config refused"});
        // The host stays config.test and the scheme alone changes, so comparing hosts would not
        // stop it. The origin, which includes the scheme, has to be compared.
        cases.push_back({"redirect from https to http", request,
                         FakeWebAnswer::Redirect("http://config.test/dev/configuration-feeder/config"),
                         "refused"});
    }
    cases.push_back({"empty client id", ERequest::ClientId, FakeWebAnswer::Text(""),
                     "Login Error: 200 :: Download didn't succeed, but also didn't failed correctly: the "
                     "service answered an empty client id"});
    // Whitespace alone counts as empty. A value with other characters in it isn't trimmed:
    // HostileValuesStayValues gets its trailing carriage return back unchanged.
    cases.push_back({"blank data version", ERequest::DataVersion, FakeWebAnswer::Text(" \r\n"),
                     "Login Error: 200 :: Download didn't succeed, but also didn't failed correctly: the "
                     "service answered an empty data version"});
    cases.push_back({"empty configuration", ERequest::Configuration, FakeWebAnswer::Text(""), ""});
    cases.push_back(
        {"malformed configuration", ERequest::Configuration, FakeWebAnswer::Text("{\"settings\": [}"), ""});
    // This is valid JSON, so parsing alone doesn't catch it. The types of the fields must be
    // checked before the text goes into the cache.
    cases.push_back({"configuration of the wrong shape", ERequest::Configuration,
                     FakeWebAnswer::Text(R"({"variant": 5, "settings": "many"})"), ""});
    return cases;
}

class ConfigServerFaultsTest : public ConfigServerClientTest {
protected:
    ConfigServerFaultsTest() {
        // https, so a redirect to http is a change of scheme; a small cap for the configuration.
        m_settings->developmentServerUrl = "https://config.test/dev/configuration-feeder";
        m_settings->maxConfigResponseBytes = 4096;
    }

    // Goes through every recorded call, so an address taken from a redirect would show up here
    // even if the load ended well.
    void ExpectOnlyTheServiceWasAsked() {
        for (const auto& call : m_service.transport.Calls())
            EXPECT_EQ(call.address.host, "config.test") << call.url;
    }
};

// Each case is a complete start on virtual time, which lets timeouts of many seconds pass quickly.
TEST_F(ConfigServerFaultsTest, EveryFaultFallsBackLogsAndCachesNothingBad) {
    // The in-process service answers http and https alike.
    for (const FaultCase& fault : FaultCases()) {
        for (const bool withCache : {false, true}) {
            SCOPED_TRACE(std::string(fault.name) + " on request " +
                         std::to_string(static_cast<int>(fault.request)) +
                         (withCache ? ", with a cached configuration" : ", first start"));
            // Cases share the fixture, so each begins by emptying it. A log line left from an
            // earlier case could satisfy the search for this one's fragment.
            m_prefs.Store().DeleteAll();
            m_log.Clear();
            m_service.transport.ClearCalls();
            // The version "0.9" differs from the service's, so the loader goes on to the
            // configuration request instead of returning the cached text early. No client id is
            // stored, so the id request is made as well and each fault is reached.
            if (withCache) {
                m_prefs.Store().SetString(Loader::CACHED_GAME_CONFIG_KEY, R"({"variant":"cached"})");
                m_prefs.Store().SetString(Loader::CACHED_DATA_VERSION_KEY, "0.9");
            }
            m_service.fault = [&](ERequest request,
                                  const engine::FakeWebCall&) -> std::optional<FakeWebAnswer> {
                // nullopt hands the request to the in-process service for its normal answer.
                if (request == fault.request) return fault.answer;
                return std::nullopt;
            };
            auto loader = MakeLoader();
            Load(*loader);

            ASSERT_NE(m_loaded, nullptr);
            EXPECT_EQ(m_loaded->variant, withCache ? "cached" : "default");
            // A fallback that finds a configuration is no load error: the fault shows in the log
            // and not through the callback.
            EXPECT_EQ(m_loadErrors, 0);
            EXPECT_TRUE(m_log.HasFragment(fault.logged)) << fault.logged;
            EXPECT_GE(m_log.Count(engine::LogLevel::Error) + m_log.Count(engine::LogLevel::Exception), 1u);
            if (withCache) {
                // Text and version must both stay as they were. A new version beside the old text
                // would make the next start take that text for current.
                EXPECT_EQ(Stored(Loader::CACHED_GAME_CONFIG_KEY), R"({"variant":"cached"})");
                EXPECT_EQ(Stored(Loader::CACHED_DATA_VERSION_KEY), "0.9");
            } else {
                EXPECT_FALSE(m_prefs.Store().HasKey(Loader::CACHED_GAME_CONFIG_KEY));
                EXPECT_FALSE(m_prefs.Store().HasKey(Loader::CACHED_DATA_VERSION_KEY));
            }
            // An id is kept only when the service issued a real one.
            const std::string id = Stored(Loader::CACHED_CLIENT_ID_KEY);
            if (fault.request == ERequest::ClientId)
                EXPECT_EQ(id, "<none>");
            else
                EXPECT_EQ(id.rfind("local-", 0), 0u) << id;
            ExpectOnlyTheServiceWasAsked();
            // Timed-out and refused requests must be released too, not just answered ones.
            EXPECT_EQ(engine::WebRequests::InFlight(), 0u);
        }
    }
}

// Values from the service cannot forge log lines or change the addresses asked.
TEST_F(ConfigServerFaultsTest, HostileValuesStayValues) {
    // The three values hold characters with a meaning in a query, a path, a fragment or a log
    // line. Used unescaped, they would add parameters, cut the address short or start a new log
    // line.
    m_settings->selectedServerAppId = "my app&x=1";
    const std::string hostileId = "id\nGameConfigDebug forged line&coordinate.appId=evil#frag/ x";
    const std::string hostileVersion = "2.0 &b=#/\r";
    m_service.fault = [&](ERequest request, const engine::FakeWebCall&) -> std::optional<FakeWebAnswer> {
        if (request == ERequest::ClientId) return FakeWebAnswer::Text(hostileId);
        if (request == ERequest::DataVersion) return FakeWebAnswer::Text(hostileVersion);
        return std::nullopt;
    };
    auto loader = MakeLoader();
    Load(*loader);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "served");
    const auto& calls = m_service.transport.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].body, "appId%3dmy%20app%26x%3d1");
    const auto query = calls[2].address.QueryValues();
    // The id contains "&coordinate.appId=evil". Without escaping, the query would hold the app id
    // twice, and which one counts would be up to the service.
    EXPECT_EQ(query.count("coordinate.appId"), 1u);
    EXPECT_EQ(query.find("coordinate.appId")->second, "my app&x=1");
    EXPECT_EQ(query.find("coordinate.clientId")->second, hostileId);
    EXPECT_EQ(query.find("coordinate.dataVersion")->second, hostileVersion);
    // "x" would come from the app id and "b" from the version, if either were split at its
    // ampersand.
    EXPECT_EQ(query.count("x") + query.count("b"), 0u);
    EXPECT_EQ(calls[2].address.path, "/dev/configuration-feeder/config");
    ExpectOnlyTheServiceWasAsked();

    // The log shows the line break as a backslash and an "n", so the entry stays on one line. The
    // request above still carried the id unchanged: the escaping belongs to the log and doesn't
    // alter the value.
    EXPECT_TRUE(LoggedConfig(engine::LogLevel::Info,
                             "Client id: id\\nGameConfigDebug forged line&coordinate.appId=evil#frag/ x"));
    for (const auto& entry : m_log.Entries()) {
        // The rule is checked for entries with the configuration prefix; other entries are passed
        // over.
        if (entry.text.rfind(testing::kGameConfigPrefix, 0) != 0) continue;
        EXPECT_EQ(entry.text.find('\n'), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find('\r'), std::string::npos) << entry.text;
    }
}

TEST_F(ConfigServerFaultsTest, RedirectsWithinTheServiceAreFollowedOnlyWhenTheSettingsSaySo) {
    const std::string target = "https://config.test/moved/configuration-feeder/config";
    m_service.fault = [&](ERequest request, const engine::FakeWebCall& call) -> std::optional<FakeWebAnswer> {
        // Only the address under /dev/ redirects. Without the path condition the moved address
        // would redirect to itself again and no answer would come.
        if (request == ERequest::DataVersion && call.address.path.starts_with("/dev/")) {
            // The query is passed on, so the moved request still names its app and versions.
            return FakeWebAnswer::Redirect(target + "?" + call.address.query);
        }
        return std::nullopt;
    };
    auto loader = MakeLoader();
    Load(*loader);
    ASSERT_NE(m_loaded, nullptr);
    EXPECT_EQ(m_loaded->variant, "served");
    // Each hop is a call of its own: 0 is the client id, 1 the version at its old address, 2 the
    // same request at the new one. It has no "+client", which shows it is still the version
    // request.
    EXPECT_EQ(m_service.Seen()[2], "GET /moved/configuration-feeder/config");

    // The loader shares this settings object, so the change holds for its next load without a new
    // loader.
    m_settings->followRedirects = false;
    // With the cache of the first load in place, the refused redirect would end in the cached text
    // instead of the default.
    m_prefs.Store().DeleteAll();
    Load(*loader);
    EXPECT_EQ(m_loaded->variant, "default");
    EXPECT_TRUE(m_log.HasFragment("Login Error: 0 :: NetworkError: redirect to " + target));
    EXPECT_TRUE(m_log.HasFragment("not followed"));
}

// The contract on a real socket: libcurl, mirel-config's service on loopback, a file that changes.
TEST(ConfigServerLoopbackTest, TheClientAndTheLocalServiceAgreeOnARealConnection) {
    testing::InProcessConfigService files;  // only its folder and service are used here
    engine::SetWebTransport(nullptr);       // libcurl, not the fake the helper installed
    MirelTools::LocalConfigServer server(files.service);
    // Port 0 lets the system choose a free port, so parallel runs don't collide. Start() returns
    // the chosen port, and 0 means it failed.
    ASSERT_NE(server.Start(0), 0);

    // This test doesn't use the client fixture, so what that sets up is made here by hand:
    // resources, preferences in memory, the main thread, a scene with its frames and the helper's
    // scene.
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    engine::ScopedMemoryPreferences prefs;
    engine::MainThread::BindToCurrentThread();
    engine::Time time{engine::Time::Mode::Virtual};
    engine::Scene scene;
    engine::FrameLoop loop{scene, time};
    WebRequestHelper::SetScene(&scene);
    auto settings = std::make_shared<MirelConfigServerSettings>();
    settings->developmentServerUrl = server.Base();
    settings->selectedServerAppId = "app-1";
    MirelConfigServerDataLoader loader(settings, std::make_shared<GeneratedFileSettings>(), nullptr);

    auto load = [&] {
        std::shared_ptr<ConfigData> loaded;
        loader.LoadAsync<ConfigData>([&](std::shared_ptr<ConfigData> config) { loaded = std::move(config); });
        // The socket works in real time, so the limit uses the real clock and not the virtual one.
        // The short sleep between frames leaves the server time to answer.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waiting for the runner as well lets the next load start from a clean state.
        while ((!loaded || WebRequestHelper::Runner()) && std::chrono::steady_clock::now() < giveUp) {
            loop.RunFrame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return loaded;
    };
    auto first = load();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->variant, "served");
    EXPECT_EQ(loader.LastSource(), EConfigSource::Server);
    EXPECT_EQ(load()->variant, "served");
    // Both loads return the same variant; the source is what shows that the second came from the
    // cache.
    EXPECT_EQ(loader.LastSource(), EConfigSource::Cache);
    files.WriteConfig(R"({"variant":"edited"})");
    EXPECT_EQ(load()->variant, "edited");
    EXPECT_EQ(loader.LastSource(), EConfigSource::Server);

    // The scene is a local of this test, so the helper has to let go of it, and queued work has to
    // be dropped, before the locals are destroyed.
    WebRequestHelper::SetScene(nullptr);
    engine::async::DiscardMainThreadWork();
    server.Stop();
}

// A game page on another origin (the browser build) may read the local service's answers: every
// answer allows any origin, and a browser's preflight is answered.
TEST(ConfigServerLoopbackTest, TheLocalServiceAnswersPagesOfOtherOrigins) {
    testing::InProcessConfigService files;
    MirelTools::LocalConfigServer server(files.service);
    const int port = server.Start(0);
    ASSERT_NE(port, 0);
    httplib::Client client("127.0.0.1", port);
    // A different port already makes a different origin, even on the same host, so this stands for
    // a page not served by the service.
    const httplib::Headers fromPage = {{"Origin", "http://127.0.0.1:9"}};

    const auto post =
        client.Post("/configuration-feeder/login", fromPage, "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->get_header_value("Access-Control-Allow-Origin"), "*");
    // An unknown path gets an answer too, and it needs the header like any other: without it a
    // browser would hide the response from the page. The check before it proves that an answer
    // came, not that it succeeded.
    const auto missing = client.Get("/no/such/thing", fromPage);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "*");

    // A browser asks with OPTIONS before certain cross-origin requests and names the method and
    // headers it means to send. The real request follows only if the answer permits them.
    httplib::Headers preflight = fromPage;
    preflight.emplace("Access-Control-Request-Method", "POST");
    preflight.emplace("Access-Control-Request-Headers", "content-type");
    const auto options = client.Options("/configuration-feeder/login", preflight);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->status, 204);
    EXPECT_EQ(options->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(options->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    // The request names the header in lower case, the answer is searched for "Content-Type". HTTP
    // header names ignore case, but this search doesn't, so it depends on the service's spelling.
    EXPECT_NE(options->get_header_value("Access-Control-Allow-Headers").find("Content-Type"),
              std::string::npos);
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
