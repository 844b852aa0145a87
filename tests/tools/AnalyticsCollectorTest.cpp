// mirel-analytics collect: the collector's answers as the service gives them, its deduplication,
// its faults on purpose, and, over a real loopback connection, the sender's contract with it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/platform/Preferences.h"
#include "engine/platform/WebRequest.h"
#include "modules/analytics/AmplitudeEventJson.h"
#include "modules/analytics/AmplitudeSender.h"
#include "modules/analytics/InsertId.h"
#include "tools/mirel_analytics/AnalyticsCollector.h"
#include "tools/mirel_analytics/CollectorServer.h"
#include "tools/mirel_analytics/MirelAnalyticsTool.h"

namespace MirelTools {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

// Gives a test an empty directory of its own. The process id and the test name are both in its
// path, so tests running in parallel processes do not share an events file.
class Collector : public ::testing::Test {
protected:
    Collector()
        : m_dir(fs::temp_directory_path() /
                ("collector_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~Collector() override {
        // With an error code remove_all reports a failure instead of throwing, which would end the
        // program inside a destructor.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    static std::string Event(const std::string& name, const std::string& insertId) {
        MirelModules::Analytics::AmplitudeEventContext context;
        context.deviceId = "device-1";
        return MirelModules::Analytics::AmplitudeEventLine(context, name, nullptr, "{}", insertId,
                                                           1700000000000);
    }
    // Joins events that are already JSON text, without checking them, so a test can put a
    // malformed event between good ones.
    static std::string Batch(const std::vector<std::string>& events) {
        std::string body = R"({"api_key":"k","events":[)";
        for (std::size_t i = 0; i < events.size(); ++i) body += (i ? "," : "") + events[i];
        return body + "]}";
    }
    // Reads the insert ids straight from the events file, in file order. Json::parse throws on an
    // incomplete line, so this suits only files whose lines are all whole.
    std::vector<std::string> KeptIds() const {
        std::vector<std::string> ids;
        std::ifstream file(m_dir / AnalyticsCollector::EVENTS_FILE);
        for (std::string line; std::getline(file, line);) ids.push_back(Json::parse(line).at("insert_id"));
        return ids;
    }

    fs::path m_dir;
};

TEST_F(Collector, ChecksRequestsAndEventsAsTheServiceDoes) {
    AnalyticsCollector collector(m_dir);
    const std::string good = Event("GOOD", "id-1");
    // The cases run in order against one collector and one directory. Numbers in the expected
    // lists are positions within the batch, counted from 0: {1} under event_type means the second
    // event lacks it.
    const struct {
        const char* name;
        const char* method;
        const char* path;
        std::string body;
        int status;
        Json expected;  // fields the answer must hold
    } cases[] = {
        {"accepted", "POST", "/2/httpapi", Batch({good}), 200, {{"code", 200}, {"events_ingested", 1}}},
        {"not JSON", "POST", "/2/httpapi", "{nope", 400, {{"error", "Invalid JSON request body"}}},
        {"no key", "POST", "/2/httpapi", R"({"events":[)" + good + "]}", 400, {{"missing_field", "api_key"}}},
        {"no events",
         "POST",
         "/2/httpapi",
         R"({"api_key":"k","events":[]})",
         400,
         {{"missing_field", "events"}}},
        {"no event type",
         "POST",
         "/2/httpapi",
         Batch({good, R"({"device_id":"device-1"})"}),
         400,
         {{"events_with_missing_fields", {{"event_type", {1}}}}}},
        {"no user or device",
         "POST",
         "/2/httpapi",
         Batch({R"({"event_type":"E"})"}),
         400,
         {{"events_with_missing_fields", {{"device_id", {0}}}}}},
        {"short id",
         "POST",
         "/2/httpapi",
         Batch({R"({"event_type":"E","user_id":"abc"})"}),
         400,
         {{"events_with_invalid_id_lengths", {{"user_id", {0}}}}}},
        {"time as text",
         "POST",
         "/2/httpapi",
         Batch({R"({"event_type":"E","device_id":"device-1","time":"x"})"}),
         400,
         {{"events_with_invalid_fields", {{"time", {0}}}}}},
        {"other path", "POST", "/other", Batch({good}), 404, {{"code", 404}}},
        {"not a POST", "GET", "/2/httpapi", "", 405, {{"code", 405}}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto answer = collector.Handle(entry.method, entry.path, entry.body, 0.0);
        EXPECT_EQ(answer.status, entry.status) << answer.body;
        const Json body = Json::parse(answer.body);
        // Only the listed fields are compared, so an answer may hold more. A missing field reads
        // as null and fails the comparison instead of throwing.
        for (const auto& [key, value] : entry.expected.items())
            EXPECT_EQ(body.value(key, Json()), value) << key;
        EXPECT_NE(answer.logLine.find(std::to_string(entry.status)), std::string::npos) << answer.logLine;
    }
    // Only the accepted request kept anything: a 400 keeps none of its events.
    EXPECT_EQ(KeptIds(), std::vector<std::string>{"id-1"});

    // The event limit counts events as they were sent, before repeated ids are folded: three
    // copies of one event exceed a limit of 2.
    MirelTools::CollectorOptions small;
    small.maxEvents = 2;
    AnalyticsCollector strict(m_dir, small);
    EXPECT_EQ(strict.Handle("POST", "/2/httpapi", Batch({good, good, good}), 0.0).status, 413);
}

TEST_F(Collector, KeepsEachInsertIdOnceAcrossBatchesAndRestarts) {
    {
        // The scope ends this collector's life, so the one made further down can know the ids only
        // from the file.
        AnalyticsCollector collector(m_dir);
        EXPECT_EQ(
            collector
                .Handle("POST", "/2/httpapi", Batch({Event("A", "a"), Event("A", "a"), Event("B", "b")}), 0)
                .status,
            200);
        // Here b was kept by the batch before and c is new, hence one kept and one duplicate.
        const auto again =
            collector.Handle("POST", "/2/httpapi", Batch({Event("B", "b"), Event("C", "c")}), 0);
        EXPECT_NE(again.logLine.find("kept=1 duplicates=1"), std::string::npos) << again.logLine;
    }
    // A line cut off by a kill of the collector is not taken for an event, and the next one starts
    // a line of its own.
    {
        // Appends half a record without a newline; the temporary stream is flushed and closed at
        // the end of the statement, before the next collector reads the file.
        std::ofstream(m_dir / AnalyticsCollector::EVENTS_FILE, std::ios::app)
            << R"({"event_type":"D","insert)";
    }
    AnalyticsCollector restarted(m_dir);
    // The ids a, b and c are counted; the fragment is not.
    EXPECT_EQ(restarted.Kept(), 3u);
    restarted.Handle("POST", "/2/httpapi", Batch({Event("C", "c"), Event("E", "e")}), 0);
    std::vector<std::string> lines;
    std::ifstream file(m_dir / AnalyticsCollector::EVENTS_FILE);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    // The lines are a, b, c, the fragment and e. The repeated c adds none, and e stands at index 4
    // only because the fragment was closed off with a newline first. KeptIds would throw on the
    // fragment, so the lines are read raw here.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Json::parse(lines[4]).at("insert_id"), "e");
}

TEST_F(Collector, MisbehavesOnPurpose) {
    CollectorOptions throttled;
    throttled.throttle = true;
    AnalyticsCollector throttle(m_dir, throttled);
    // The time is an argument, so no real waiting is needed: 10.0 is accepted, 10.5 comes too
    // soon, and 11.0 passes. The refused try at 10.5 does not lengthen the wait, and its event t2
    // can be sent again.
    EXPECT_EQ(throttle.Handle("POST", "/2/httpapi", Batch({Event("A", "t1")}), 10.0).status, 200);
    const auto busy = throttle.Handle("POST", "/2/httpapi", Batch({Event("A", "t2")}), 10.5);
    EXPECT_EQ(busy.status, 429);
    EXPECT_EQ(busy.headers, (std::vector<std::pair<std::string, std::string>>{{"Retry-After", "1"}}));
    EXPECT_EQ(throttle.Handle("POST", "/2/httpapi", Batch({Event("A", "t2")}), 11.0).status, 200);

    // With a rate of 1 no request gets a normal answer; what varies is whether it is a 500 or a
    // reset. The fixed seed keeps that split the same from run to run.
    CollectorOptions failing;
    failing.failRate = 1.0;
    failing.slowMs = 250;
    failing.seed = 7;
    AnalyticsCollector fail(m_dir, failing);
    int failed = 0;
    int reset = 0;
    for (int i = 0; i < 40; ++i) {
        const auto answer =
            fail.Handle("POST", "/2/httpapi", Batch({Event("F", "f" + std::to_string(i))}), 0.0);
        EXPECT_EQ(answer.delayMs, 250);
        // The comparison adds 1 when true, so the two counters split the 40 requests between them.
        failed += answer.status == 500;
        reset += answer.resetBeforeAnswer;
    }
    EXPECT_EQ(failed + reset, 40);
    EXPECT_GT(failed, 5);
    EXPECT_GT(reset, 5);
    // A reset keeps the events (the answer is what is lost); a 500 keeps none.
    EXPECT_EQ(fail.Kept(), 2u + static_cast<std::size_t>(reset));
}

// The sender and the collector over a real connection: libcurl, the collector's HTTP server.
TEST_F(Collector, TheSenderDeliversOverLoopbackAndHonoursTheCollectorsHeaders) {
    // Twenty events in batches of ten need two requests, and throttling makes the second one
    // arrive too early.
    CollectorOptions options;
    options.throttle = true;
    AnalyticsCollector collector(m_dir, options);
    std::vector<std::string> log;
    // The server calls the log function from its own thread while the test thread is busy polling,
    // so both sides take this lock. The log and the mutex are declared before the server, which
    // uses them until it is destroyed.
    std::mutex logMutex;
    CollectorServer server(collector, [&](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
    });
    // Port 0 lets the system pick a free port, and Start returns the one it got.
    ASSERT_GT(server.Start(0), 0);

    engine::ScopedMemoryPreferences prefs;
    MirelModules::Analytics::AmplitudeSenderOptions senderOptions;
    senderOptions.maxBatchEvents = 10;
    MirelModules::Analytics::AmplitudeSender sender(server.Endpoint(), "k", senderOptions);
    for (int i = 0; i < 20; ++i) sender.Add(Event("LOOP", MirelModules::Analytics::NewInsertId()));
    // A limit in real time: if delivery stalls, the loop ends and the expectations after it fail,
    // instead of the test hanging.
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    bool throttledSeen = false;
    while (sender.Pending() > 0 && std::chrono::steady_clock::now() < giveUp) {
        engine::WebRequests::Poll();
        // The second batch comes within the second: 429 with Retry-After: 1, honoured.
        if (sender.RetryAt() > 0.0 && !throttledSeen) {
            throttledSeen = true;
            // The collector asks for 1 second; 0.9 leaves room for the time between the arrival of
            // the answer and this check.
            EXPECT_GE(sender.RetryAt() - engine::WebRequests::Now(), 0.9);
        }
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(sender.Pending(), 0u);
    EXPECT_TRUE(throttledSeen);
    EXPECT_EQ(KeptIds().size(), 20u);
    {
        std::lock_guard lock(logMutex);
        // At least three requests are logged: the first batch, its throttled follower, and the
        // retry that delivers it.
        ASSERT_GE(log.size(), 3u);
        EXPECT_TRUE(log[0].starts_with("POST /2/httpapi 200 events=10 kept=10")) << log[0];
        EXPECT_TRUE(log[1].starts_with("POST /2/httpapi 429")) << log[1];
    }

    // The web build's page asks first whether it may post from its origin.
    httplib::Client client("127.0.0.1", std::stoi(server.Endpoint().substr(17)));
    // A browser sends this OPTIONS request by itself before a cross-origin POST with a JSON
    // content type, and does not post unless the answer allows the origin and the header.
    const auto preflight = client.Options("/2/httpapi", {{"Origin", "https://game.example"},
                                                         {"Access-Control-Request-Method", "POST"},
                                                         {"Access-Control-Request-Headers", "content-type"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
    const auto posted = client.Post("/2/httpapi", Batch({Event("CORS", "cors-1")}), "application/json");
    ASSERT_TRUE(posted);
    // Without this header a script on another origin cannot read Retry-After, and so could not
    // honour the wait.
    EXPECT_EQ(posted->get_header_value("Access-Control-Expose-Headers"), "Retry-After");
}

// Runs the command inside the test process with string streams for its output. Exit code 2 stands
// for arguments that are refused, 1 for a valid command that could not listen.
TEST_F(Collector, TheCommandRefusesBadUsageAndAPortInUse) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{}, 2, "A subcommand is required"},
        {{"collect"}, 2, "--dir is required"},
        {{"collect", "--dir", m_dir.string(), "--fail", "2"}, 2, "--fail"},
        {{"collect", "--dir", m_dir.string(), "--port", "x"}, 2, "--port"},
    };
    for (const auto& entry : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunMirelAnalytics(entry.args, out, err), entry.exitCode);
        EXPECT_NE(err.str().find(entry.message), std::string::npos) << err.str();
    }
    // The two collectors get separate directories, so the port is the only thing they compete for.
    // The first server has to live until the command has returned.
    AnalyticsCollector collector(m_dir / "first");
    CollectorServer first(collector, {});
    const int port = first.Start(0);
    ASSERT_GT(port, 0);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        RunMirelAnalytics({"collect", "--dir", (m_dir / "second").string(), "--port", std::to_string(port)},
                          out, err),
        1);
    EXPECT_NE(err.str().find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << err.str();
}

// Starts the built program as a child process, reads its output through a pipe, and stops it with
// a signal, which covers the start, the flushing of output and the exit that calls within the
// process cannot show.
TEST_F(Collector, TheProgramCollectsUntilItIsStopped) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // From here to execl the child only redirects its output and closes the end it does not
        // use.
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(MIREL_ANALYTICS_BINARY, "mirel-analytics", "collect", "--dir", m_dir.c_str(), "--port", "0",
              static_cast<char*>(nullptr));
        // Reached only when execl fails. Unlike exit, _exit runs no exit handlers and flushes no
        // buffers copied from the test process.
        _exit(127);
    }
    // While the parent holds the write end open, fgets would never see the end of the output if
    // the child died early.
    close(pipeEnds[1]);
    FILE* output = fdopen(pipeEnds[0], "r");
    char line[512] = {};
    // Blocks until the child has printed its address, which also makes the test wait for the
    // server before it connects.
    ASSERT_NE(fgets(line, sizeof line, output), nullptr);
    const std::string first(line);
    EXPECT_TRUE(first.starts_with("collecting at http://127.0.0.1:")) << first;
    const int port = std::stoi(first.substr(first.find("127.0.0.1:") + 10));
    httplib::Client client("127.0.0.1", port);
    const auto posted = client.Post("/2/httpapi", Batch({Event("CLI", "cli-1")}), "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    ASSERT_NE(fgets(line, sizeof line, output), nullptr);
    EXPECT_TRUE(std::string(line).starts_with("POST /2/httpapi 200 events=1 kept=1")) << line;
    kill(child, SIGTERM);
    int status = 0;
    // Waiting for the child to end comes before reading the events file, so nothing is still being
    // written to it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fclose(output);
    // WIFEXITED is false for a process killed by a signal, so this demands that the program
    // catches SIGTERM and returns 0 itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(KeptIds(), std::vector<std::string>{"cli-1"});
}

}  // namespace
}  // namespace MirelTools
