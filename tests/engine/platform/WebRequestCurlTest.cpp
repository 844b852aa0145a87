// The libcurl transport on a real loopback service: the same contract as the in-process transport
// (WebRequestTest.cpp), plus what only a real connection shows (bodies on the wire, kept-alive
// connections, curl's own refusals). Stalling routes end when the service stops, so tear-down
// never waits for them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/platform/WebRequest.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Runs an HTTP server on a loopback port in its own thread and sends real requests to it. One
// server is created before the suite's first test and deleted after its last. A test builds a URL
// from the server's port, sends a request, polls until it is done and then checks what the request
// holds. The routes are what decide each outcome: an answer, an error code, a redirect, an
// oversized body or a long stall. A stalled route and the destructor share a mutex, a flag and a
// condition variable, which is how the route is woken when the server goes down.
class LocalService {
public:
    LocalService() {
        // The server drops a connection left idle for a second. That bounds how long shutdown
        // waits for it, yet keeps it open between the quick successive requests of the reuse test.
        m_server.set_keep_alive_timeout(1);
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello world", "text/plain");
        });
        // Answers with the client's own port as the server sees it. The same number in two answers
        // means both requests came over one connection.
        m_server.Get("/port", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.remote_port), "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            Stall();
            response.set_content("late", "text/plain");
        });
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'b'), "text/plain");
        });
        m_server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
            // A chunked answer announces no total size, so the client can only notice the excess
            // by counting what arrives. The provider is called again with the growing offset: ten
            // chunks of 500 bytes, at offsets 0 to 4500, then the end at 5000.
            response.set_chunked_content_provider("text/plain",
                                                  [](std::size_t offset, httplib::DataSink& sink) {
                                                      if (offset >= 5000) {
                                                          sink.done();
                                                      } else {
                                                          const std::string chunk(500, 'c');
                                                          sink.write(chunk.data(), chunk.size());
                                                      }
                                                      return true;
                                                  });
        });
        m_server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        m_server.Get("/to-hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/hello");
        });
        m_server.Get("/to-other-host", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("http://localhost:" + std::to_string(m_port) + "/hello");
        });
        m_server.Post("/busy", [](const httplib::Request&, httplib::Response& response) {
            response.status = 429;
            response.set_header("Retry-After", "7");
            response.set_content("{}", "application/json");
        });
        m_server.Get("/to-busy", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Retry-After", "99");  // a header of the redirect, not of the answer
            response.set_redirect("/hello");
        });
        m_server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        // Binding comes before the thread starts, so the port is already stored when a route or
        // Url reads it. The wait below then holds the constructor until the server is running.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }

    ~LocalService() {
        {
            // With the flag set under the mutex, a stalled route either is already waiting and
            // gets the notification, or sees the flag before it sleeps. Without the lock the
            // wake-up could fall between its check and its wait.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_release.notify_all();
        m_server.stop();
        // The thread's function returns only after the server has been told to stop, and a thread
        // still joinable at its destruction would end the program.
        m_thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    // Longer than any deadline of the tests; ends at once when the service stops.
    void Stall() {
        std::unique_lock lock(m_mutex);
        // The predicate ignores spurious wake-ups and lets a route that arrives after the
        // notification return at once.
        m_release.wait_for(lock, 20s, [&] { return m_stopping; });
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_stopping = false;
};

// The frame loop's part: poll until the request ends. The bound only stops a broken test.
void PollUntilDone(const WebRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        WebRequests::Poll();
        std::this_thread::sleep_for(1ms);
    }
    // A failed ASSERT leaves only this helper, not the calling test, whose later checks still run
    // on the unfinished request.
    ASSERT_TRUE(request.IsDone()) << request.Url();
}

// Finds a port nobody listens on: the address keeps port 0, so bind lets the system choose a free
// one, getsockname reads it back, and closing the socket gives it up. A connection to it is then
// refused.
int UnusedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// One service for the whole suite: a fresh one per test would wait for the kept-alive connection.
class WebRequestCurlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new LocalService; }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }

    static LocalService* s_service;
    // The fixture is built anew for each test, after SetUpTestSuite has run, so the pointer is set
    // by the time it is dereferenced here.
    LocalService& m_service = *s_service;
};

LocalService* WebRequestCurlTest::s_service = nullptr;

TEST_F(WebRequestCurlTest, AnswersReachTheHandler) {
    const struct {
        const char* path;
        long code;
        const char* text;
    } cases[] = {
        {"/hello", 200, "hello world"}, {"/missing", 404, "not here"}, {"/to-hello", 200, "hello world"}};
    // A followed redirect shows only the final answer: /to-hello reports 200 and the text of
    // /hello, not the redirect's own code.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.path);
        auto request = WebRequest::Get(m_service.Url(entry.path));
        int calls = 0;
        request->Send([&](const WebRequest&) { ++calls; });
        PollUntilDone(*request);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(request->IsTransportError());
        EXPECT_EQ(request->IsHttpError(), entry.code >= 400);
        EXPECT_EQ(request->ResponseCode(), entry.code);
        EXPECT_EQ(request->Text(), entry.text);
    }
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

TEST_F(WebRequestCurlTest, PostSendsTheFormBodyExactly) {
    // Only the value is escaped, so its & and = cannot split the form: it goes out as
    // client=a%20b%26c%3Dd%2F%C3%A9&empty=&n=1 and must come back unchanged.
    const std::string body = "client=" + WebRequests::EscapeValue("a b&c=d/é") + "&empty=&n=1";
    auto request = WebRequest::Post(m_service.Url("/echo"), body);
    request->Send();
    PollUntilDone(*request);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "application/x-www-form-urlencoded|" + body);

    const std::string large(8000, 'q');  // several packets; the test service takes forms up to 8 KiB
    auto largeRequest = WebRequest::Post(m_service.Url("/echo"), large);
    largeRequest->Send();
    PollUntilDone(*largeRequest);
    EXPECT_EQ(largeRequest->ResponseCode(), 200) << largeRequest->Error();
    // Compared inside EXPECT_TRUE so that a failure prints the size received instead of two
    // 8000-character strings.
    EXPECT_TRUE(largeRequest->Text() == "application/x-www-form-urlencoded|" + large)
        << largeRequest->Text().size() << " bytes answered";
}

TEST_F(WebRequestCurlTest, PostDeclaresItsContentTypeAndAnswersCarryTheirHeaders) {
    auto json = WebRequest::Post(m_service.Url("/echo"), R"({"a":1})", "application/json");
    json->Send();
    PollUntilDone(*json);
    EXPECT_EQ(json->Text(), R"(application/json|{"a":1})");

    auto busy = WebRequest::Post(m_service.Url("/busy"), "{}", "application/json");
    busy->Send();
    PollUntilDone(*busy);
    EXPECT_EQ(busy->ResponseCode(), 429);
    EXPECT_EQ(busy->ResponseHeader("retry-after"), "7");
    EXPECT_EQ(busy->ResponseHeader("X-Not-There"), std::nullopt);

    auto redirected = WebRequest::Get(m_service.Url("/to-busy"));
    redirected->Send();
    PollUntilDone(*redirected);
    EXPECT_EQ(redirected->Text(), "hello world");
    EXPECT_EQ(redirected->ResponseHeader("Retry-After"), std::nullopt);
}

TEST_F(WebRequestCurlTest, TransportFailuresCarryTheirReasonAndNoAnswer) {
    WebRequestLimits tight;
    // Both large routes send 5000 bytes, well over this limit.
    tight.maxResponseBytes = 1000;

    const struct {
        const char* name;
        std::string url;
        int timeoutSeconds;
        long lowSpeedSeconds;
        const char* errorFragment;
    } cases[] = {
        {"unreachable port", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", 0, 30, "onnect"},
        {"deadline", m_service.Url("/stall"), 1, 30, "timed out"},
        {"server never answers", m_service.Url("/stall"), 0, 1, "Operation too slow"},
        {"sized answer too large", m_service.Url("/big"), 0, 30, "response too large"},
        {"streamed answer too large", m_service.Url("/big-chunked"), 0, 30, "response too large"},
        {"redirect to a file", m_service.Url("/to-file"), 0, 30, "refused"},
        {"redirect to another host", m_service.Url("/to-other-host"), 0, 30, "refused"},
        {"not a web address", "file:///etc/hostname", 0, 30, "file"},
    };
    // The two /stall rows separate two limits: with a 1 second deadline the request times out long
    // before the 30 second low-speed limit, and with no deadline the 1 second low-speed limit ends
    // it.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto request = WebRequest::Get(entry.url);
        tight.lowSpeedSeconds = entry.lowSpeedSeconds;
        request->SetLimits(tight);
        request->SetTimeout(entry.timeoutSeconds);
        request->Send();
        PollUntilDone(*request);
        EXPECT_TRUE(request->IsTransportError());
        EXPECT_FALSE(request->IsHttpError());
        // Holds even where the server did begin a good answer, as with /big: a transport failure
        // leaves no code and no partial text.
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_EQ(request->Text(), "");
        EXPECT_NE(request->Error().find(entry.errorFragment), std::string::npos) << request->Error();
    }
}

TEST_F(WebRequestCurlTest, RequestsToOneHostReuseTheConnection) {
    std::vector<std::string> clientPorts;
    for (int i = 0; i < 3; ++i) {
        auto request = WebRequest::Get(m_service.Url("/port"));
        request->Send();
        // Each request must finish before the next is sent; a connection still busy could not be
        // reused.
        PollUntilDone(*request);
        clientPorts.push_back(request->Text());
    }
    EXPECT_EQ(clientPorts[1], clientPorts[0]);
    EXPECT_EQ(clientPorts[2], clientPorts[0]);
}

}  // namespace
}  // namespace engine
