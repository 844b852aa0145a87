// The Amplitude client of the desktop and web builds: what the adapter's calls become in the
// service's form, which servers it accepts, and the desktop client choosing between sending and
// writing analytics.jsonl.
#include <gtest/gtest.h>

#include "SenderSupport.h"
#include "engine/platform/Device.h"
#include "modules/analytics/AmplitudeHttpClient.h"
#include "modules/analytics/DesktopServiceClients.h"

namespace MirelModules::Analytics {
namespace {

using engine::LogLevel;

// Drives the Amplitude client over a recorded transport and a hand-moved clock, then checks the
// events the collector kept. The tests log events, call UploadEvents and step Frames before they
// look at Kept(). Device and start time are fixed here, so ids, version and timestamps can be
// compared exactly. The device is process-wide, which is why the constructor copies the previous
// one before replacing it and the destructor puts it back. The last test goes through
// ServiceClients instead, where the server setting decides between sending and a local log.
class AmplitudeClient : public testing::SenderAgainstCollector {
protected:
    AmplitudeClient() : m_previousDevice(engine::Device()) {
        engine::DeviceInfo device;
        device.deviceId = "0123456789abcdef0123456789abcdef";
        device.appVersion = "2.3.4";
        device.operatingSystem = "Linux";
        engine::SetDevice(device);
        m_clock.SetUtcStart(std::chrono::sys_days{std::chrono::year{2026} / 5 / 6} + std::chrono::hours(7));
    }
    ~AmplitudeClient() override { engine::SetDevice(m_previousDevice); }

    // Whole milliseconds since the epoch, the unit in which events carry both time and session_id.
    static std::int64_t Ms(engine::UtcTime time) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    }

    engine::DeviceInfo m_previousDevice;
};

// User id and user properties are set before the first LogEvent because that event is expected to
// carry them.
TEST_F(AmplitudeClient, TheAdaptersCallsBecomeEventsInTheServicesForm) {
    AmplitudeHttpClient client(testing::kEndpoint);
    client.SetLogging(false);
    client.Init("");  // no key in the settings
    client.SetUserId("player-7");
    client.SetTrackingOptions({{"disableIPAddress", true}, {"disableCity", false}});
    // Read before the first event, with no Seconds call in between, so one number must match both
    // that event's time and its session id.
    const std::int64_t started = Ms(m_clock.UtcNow());
    client.ClearUserProperties();
    client.SetUserProperties({{"session", 3}, {"cohortDay", std::string("2026-05-06")}, {"none", {}}});
    const ParameterMap data{{"level", 4}, {"score", 12.5}, {"won", true}};
    client.LogEvent("LEVEL_FINISHED", &data, "insert-1");
    // Two seconds do not end the session: the next event must still have started as its
    // session_id.
    Seconds(2.0);
    client.LogEvent("NO_DATA", nullptr, "insert-2");
    // Revenue takes no insert id from the caller, so the client has to make one. The total is
    // derived too: 2 pieces at 0.99 must arrive as revenue 1.98.
    client.LogRevenue("gems_10", 2, 0.99);
    // Past the session gap: the next event opens a new session.
    Seconds(AmplitudeHttpClient::SESSION_GAP_SECONDS + 1.0);
    client.LogEvent("LATER", nullptr, "insert-3");
    client.UploadEvents();
    Frames(2);

    ASSERT_EQ(m_transport.Calls().size(), 2u);
    EXPECT_EQ(Json::parse(m_transport.Calls()[0].body).at("api_key"),
              AmplitudeHttpClient::DEVELOPMENT_API_KEY);
    const auto kept = Kept();
    // Stops the test here if events are missing, since the checks below index kept[0] to kept[3]
    // in logging order.
    ASSERT_EQ(kept.size(), 4u);
    const Json& first = kept[0];
    EXPECT_EQ(first.at("event_type"), "LEVEL_FINISHED");
    EXPECT_EQ(first.at("user_id"), "player-7");
    EXPECT_EQ(first.at("device_id"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(first.at("insert_id"), "insert-1");
    EXPECT_EQ(first.at("time"), started);
    EXPECT_EQ(first.at("session_id"), started);
    EXPECT_EQ(first.at("app_version"), "2.3.4");
    EXPECT_EQ(first.at("os_name"), "Linux");
    EXPECT_EQ(first.at("event_properties"), Json::parse(R"({"level":4,"score":12.5,"won":true})"));
    EXPECT_EQ(first.at("user_properties"),
              Json::parse(R"({"cohortDay":"2026-05-06","none":null,"session":3})"));
    EXPECT_FALSE(first.contains("ip")) << "the address is not handed on when it may not be tracked";

    // Null event data arrives as an empty object, not as null or a missing field.
    EXPECT_EQ(kept[1].at("event_properties"), Json::object());
    EXPECT_EQ(kept[1].at("session_id"), started);
    const Json& revenue = kept[2];
    EXPECT_EQ(revenue.at("event_type"), AMPLITUDE_REVENUE_EVENT);
    EXPECT_EQ(revenue.at("productId"), "gems_10");
    EXPECT_EQ(revenue.at("quantity"), 2);
    EXPECT_DOUBLE_EQ(revenue.at("price").get<double>(), 0.99);
    EXPECT_DOUBLE_EQ(revenue.at("revenue").get<double>(), 1.98);
    // 36 characters is the length of a UUID in text form, 32 hex digits and 4 hyphens.
    EXPECT_EQ(revenue.at("insert_id").get<std::string>().size(), 36u);
    EXPECT_GT(kept[3].at("session_id"), started);
    EXPECT_TRUE(Logged(LogLevel::Info, "no Amplitude key"));
}

TEST_F(AmplitudeClient, OnlyServersEventsMayGoToAreAccepted) {
    // A nullopt endpoint means the address is refused. Accepted addresses end in /2/httpapi
    // exactly once: it is added to a bare host, a trailing slash is not doubled, and a full path
    // stays as given. Plain http passes for loopback hosts but not for 192.168.1.20.
    const struct {
        const char* address;
        std::optional<std::string> endpoint;
        const char* logged;
    } cases[] = {
        {"http://127.0.0.1:8124", "http://127.0.0.1:8124/2/httpapi", nullptr},
        {"http://localhost:8124/", "http://localhost:8124/2/httpapi", nullptr},
        {"https://api.example.test/2/httpapi", "https://api.example.test/2/httpapi", nullptr},
        {"https://api.example.test", "https://api.example.test/2/httpapi", nullptr},
        {"http://192.168.1.20:8124", std::nullopt, "plain http only reaches a collector on this machine"},
        {"ftp://127.0.0.1/", std::nullopt, "is not an http or https address"},
        {"127.0.0.1:8124", std::nullopt, "is not an http or https address"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.address);
        // Without this, an error logged for an earlier address could satisfy the check of a later
        // one.
        m_log.Clear();
        EXPECT_EQ(AmplitudeEndpointFor(entry.address), entry.endpoint);
        if (entry.logged) {
            EXPECT_TRUE(Logged(LogLevel::Error, entry.logged));
        }
    }
}

// The choice follows the server setting at Init, so the test changes the setting and calls Init
// again on the same client to switch from sending to logging.
TEST_F(AmplitudeClient, TheDesktopClientSendsWithAServerAndWritesTheLogWithout) {
    ServiceClients::SetAmplitude(nullptr);
    SetDataDirectory(m_dir / "data");
    // A failed ASSERT returns from the test at once; the destructor still clears the server and
    // data directory for the tests that follow.
    struct Reset {
        ~Reset() {
            SetAnalyticsServer(std::nullopt);
            SetDataDirectory({});
        }
    } reset;
    // Reads the file afresh on each call, one JSON object per line; a file that does not exist
    // gives an empty list.
    auto logLines = [&] {
        std::vector<Json> lines;
        std::ifstream file(AnalyticsLogPath());
        for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
        return lines;
    };
    auto& client = ServiceClients::Amplitude();

    SetAnalyticsServer("http://127.0.0.1:8124");
    client.Init("key");
    ASSERT_NE(DesktopAmplitudeSender(), nullptr);
    client.SetUserProperties({{"a", 1}});
    client.LogEvent("SENT", nullptr, "sent-1");
    client.UploadEvents();
    Frames(2);
    EXPECT_EQ(Kept().size(), 1u);
    auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().at("call"), "Init");
    EXPECT_EQ(lines.front().at("server"), testing::kEndpoint);
    for (const auto& line : lines) EXPECT_NE(line.at("call"), "LogEvent") << "a sent event is not logged too";

    // Without one (and none in the settings), nothing is sent and the log has every call, as before.
    SetAnalyticsServer(std::nullopt);
    client.Init("key");
    EXPECT_EQ(DesktopAmplitudeSender(), nullptr);
    client.LogEvent("LOGGED", nullptr, "logged-1");
    client.UploadEvents();
    Frames(2);
    // Still the single request from the first half, so LOGGED did not go out.
    EXPECT_EQ(m_transport.Calls().size(), 1u);
    lines = logLines();
    EXPECT_EQ(lines.back().at("call"), "UploadEvents");
    // UploadEvents wrote the last line, which puts the event one before it.
    EXPECT_EQ(lines[lines.size() - 2].at("eventName"), "LOGGED");
}

}  // namespace
}  // namespace MirelModules::Analytics
