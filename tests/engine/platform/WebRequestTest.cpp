#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A local service with one route per kind of answer. Routes that stall wait until the test that
// started them ends (ReleaseStalled). Idle kept-alive connections close after a second, so stopping
// the service does not wait long for them.
class LocalService {
public:
    LocalService() {
        m_server.set_keep_alive_timeout(1);
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello world", "text/plain");
        });
        m_server.Get("/port", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.remote_port), "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        m_server.Get("/fail", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("{\"error\":\"boom\"}", "application/json");
        });
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            Stall();
            response.set_content("late", "text/plain");
        });
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5000, 'b'), "text/plain");
        });
        m_server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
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
        m_server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }

    ~LocalService() {
        ReleaseStalled();
        m_server.stop();
        m_thread.join();
    }

    void ReleaseStalled() {
        {
            std::lock_guard lock(m_mutex);
            ++m_generation;
        }
        m_release.notify_all();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    void Stall() {
        std::unique_lock lock(m_mutex);
        const int generation = m_generation;
        m_release.wait_for(lock, 30s, [&] { return m_generation != generation; });
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_release;
    int m_generation = 0;
};

// The frame loop's part: poll until the request ends. The bound only stops a broken test.
void PollUntilDone(const WebRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        WebRequests::Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(request.IsDone()) << request.Url();
}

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
class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new LocalService; }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }
    void TearDown() override { s_service->ReleaseStalled(); }

    static LocalService* s_service;
    LocalService& m_service = *s_service;
};

LocalService* WebRequestTest::s_service = nullptr;

TEST_F(WebRequestTest, GetDeliversCodeAndTextToTheHandlerOnce) {
    auto request = WebRequest::Get(m_service.Url("/hello"));
    int calls = 0;
    request->Send([&](const WebRequest& done) {
        ++calls;
        EXPECT_EQ(&done, request.get());
    });
    EXPECT_EQ(WebRequests::InFlight(), 1u);
    PollUntilDone(*request);
    WebRequests::Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(WebRequests::InFlight(), 0u);
    EXPECT_FALSE(request->IsTransportError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello world");
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->GetMethod(), WebRequest::Method::Get);
}

TEST_F(WebRequestTest, AnswersOf400AndAboveAreHttpErrorsWithTheirBody) {
    const struct {
        const char* path;
        long code;
        const char* text;
    } cases[] = {{"/missing", 404, "not here"}, {"/fail", 500, "{\"error\":\"boom\"}"}};
    for (const auto& entry : cases) {
        auto request = WebRequest::Get(m_service.Url(entry.path));
        request->Send();
        PollUntilDone(*request);
        EXPECT_TRUE(request->IsHttpError()) << entry.path;
        EXPECT_FALSE(request->IsTransportError()) << entry.path;
        EXPECT_EQ(request->ResponseCode(), entry.code);
        EXPECT_EQ(request->Text(), entry.text);
        EXPECT_FALSE(request->Error().empty());
    }
}

TEST_F(WebRequestTest, PostSendsTheFormBodyExactly) {
    const std::string body = "client=" + WebRequests::EscapeValue("a b&c=d/é") + "&empty=&n=1";
    auto request = WebRequest::Post(m_service.Url("/echo"), body);
    request->Send();
    PollUntilDone(*request);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "application/x-www-form-urlencoded|" + body);
    EXPECT_EQ(request->GetMethod(), WebRequest::Method::Post);

    const std::string large(8000, 'q');  // several packets; the test service takes forms up to 8 KiB
    auto largeRequest = WebRequest::Post(m_service.Url("/echo"), large);
    largeRequest->Send();
    PollUntilDone(*largeRequest);
    EXPECT_EQ(largeRequest->ResponseCode(), 200) << largeRequest->Error();
    EXPECT_TRUE(largeRequest->Text() == "application/x-www-form-urlencoded|" + large)
        << largeRequest->Text().size() << " bytes answered";
}

TEST_F(WebRequestTest, TransportFailuresCarryCurlsMessageAndNoAnswer) {
    WebRequestLimits tight;
    tight.lowSpeedSeconds = 1;
    tight.maxResponseBytes = 1000;

    const struct {
        const char* name;
        std::string url;
        int timeoutSeconds;
        const char* errorFragment;
    } cases[] = {
        {"unreachable port", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", 0, "onnect"},
        {"time limit", m_service.Url("/stall"), 1, "timed out"},
        {"server never answers", m_service.Url("/stall"), 0, "Operation too slow"},
        {"sized answer too large", m_service.Url("/big"), 0, "response too large"},
        {"streamed answer too large", m_service.Url("/big-chunked"), 0, "response too large"},
        {"redirect to a file", m_service.Url("/to-file"), 0, "file"},
        {"not a web address", "file:///etc/hostname", 0, "file"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto request = WebRequest::Get(entry.url);
        request->SetLimits(tight);
        request->SetTimeout(entry.timeoutSeconds);
        request->Send();
        PollUntilDone(*request);
        EXPECT_TRUE(request->IsTransportError());
        EXPECT_FALSE(request->IsHttpError());
        EXPECT_EQ(request->ResponseCode(), 0);
        EXPECT_EQ(request->Text(), "");
        EXPECT_NE(request->Error().find(entry.errorFragment), std::string::npos) << request->Error();
    }
}

TEST_F(WebRequestTest, RequestsToOneHostReuseTheConnection) {
    std::vector<std::string> clientPorts;
    for (int i = 0; i < 3; ++i) {
        auto request = WebRequest::Get(m_service.Url("/port"));
        request->Send();
        PollUntilDone(*request);
        clientPorts.push_back(request->Text());
    }
    EXPECT_EQ(clientPorts[1], clientPorts[0]);
    EXPECT_EQ(clientPorts[2], clientPorts[0]);
}

TEST_F(WebRequestTest, AbortedRequestNeverCallsItsHandler) {
    auto request = WebRequest::Get(m_service.Url("/stall"));
    bool called = false;
    request->Send([&](const WebRequest&) { called = true; });
    for (int i = 0; i < 20; ++i) WebRequests::Poll();
    {
        LogCapture capture;
        request->Send();  // already in flight: ignored, the first handler stays
        EXPECT_TRUE(capture.HasFragment("already in flight"));
        EXPECT_EQ(WebRequests::InFlight(), 1u);
    }
    request->Abort();
    EXPECT_EQ(WebRequests::InFlight(), 0u);
    WebRequests::Poll();
    EXPECT_FALSE(called);
    EXPECT_FALSE(request->IsDone());
}

TEST_F(WebRequestTest, AHandlerMaySendAgainAndARequestLivesWhileInFlight) {
    std::vector<std::string> texts;
    {
        auto request = WebRequest::Get(m_service.Url("/hello"));
        request->Send([&](const WebRequest& first) {
            texts.push_back(first.Text());
            auto again = WebRequest::Post(m_service.Url("/echo"), "x=1");
            again->Send([&](const WebRequest& second) { texts.push_back(second.Text()); });
        });
    }  // the caller keeps no handle
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (texts.size() < 2 && std::chrono::steady_clock::now() < giveUp) {
        WebRequests::Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"hello world", "application/x-www-form-urlencoded|x=1"}));
}

TEST(WebRequestEscape, PercentEncodesAllButUnreservedCharacters) {
    const struct {
        std::string value;
        const char* escaped;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"/?#%", "%2F%3F%23%25"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("\0", 1), "%00"},
        {"", ""},
    };
    for (const auto& entry : cases) EXPECT_EQ(WebRequests::EscapeValue(entry.value), entry.escaped);
}

}  // namespace
}  // namespace engine
