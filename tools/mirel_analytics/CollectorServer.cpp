/*
 * Puts an AnalyticsCollector behind HTTP. Start binds a loopback port and runs the listening loop
 * on its own thread; the POST and GET handler passes each request to the collector and turns its
 * answer into a response. OPTIONS requests are answered here without reaching the collector.
 */
#include "tools/mirel_analytics/CollectorServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

namespace MirelTools {

// The members keep the order of the brace initialiser in the constructor. The collector is a
// reference, so it must outlive the server.
struct CollectorServer::Impl {
    AnalyticsCollector& collector;
    std::function<void(const std::string&)> log;
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

namespace {

// Seconds on a monotonic clock, so a change of the wall clock cannot disturb the collector's
// timing. The value means something only as a difference between two calls.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void AllowAnyOrigin(httplib::Response& response) {
    response.set_header("Access-Control-Allow-Origin", "*");
    response.set_header("Access-Control-Expose-Headers", "Retry-After");
}

}  // namespace

CollectorServer::CollectorServer(AnalyticsCollector& collector, std::function<void(const std::string&)> log)
    : m_impl(new Impl{collector, std::move(log), {}, {}, 0}) {
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        CollectorAnswer answer =
            m_impl->collector.Handle(request.method, request.path, request.body, SteadySeconds());
        if (m_impl->log) m_impl->log(answer.logLine);
        // The wait happens inside the handler, so it holds up this request's worker thread.
        if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        AllowAnyOrigin(response);
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        response.status = answer.status;
        if (!answer.resetBeforeAnswer) {
            response.set_content(answer.body, "application/json");
            return;
        }
        // Half of the promised answer, then the connection goes: the client gets no answer.
        const std::size_t length = answer.body.size();
        // The full length is announced, but the first call writes half and returns false, which
        // makes httplib drop the connection. With a body of 100 bytes the client is promised 100
        // and gets 50.
        response.set_content_provider(
            length, "application/json",
            [body = std::move(answer.body)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                sink.write(body.data(), body.size() / 2);
                return false;
            });
    };
    // Not the library's SO_REUSEPORT: a second collector on a port in use must fail, not share it.
    m_impl->server.set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m_impl->server.Post(".*", handle);
    m_impl->server.Get(".*", handle);
    m_impl->server.Options(".*", [](const httplib::Request&, httplib::Response& response) {
        AllowAnyOrigin(response);
        response.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
        response.status = 204;
    });
}

CollectorServer::~CollectorServer() {
    // The handlers reach through m_impl, so the listening thread must have ended before it is
    // deleted.
    Stop();
    delete m_impl;
}

int CollectorServer::Start(int port) {
    const int bound = port == 0 ? m_impl->server.bind_to_any_port("127.0.0.1")
                                : (m_impl->server.bind_to_port("127.0.0.1", port) ? port : -1);
    // A failed bind arrives here as -1 and leaves as 0, with no thread started.
    if (bound <= 0) return 0;
    m_impl->port = bound;
    // Start returns once the loop is running, because stop() works on a running server and an
    // earlier Stop could wait forever in join.
    m_impl->thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    while (!m_impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void CollectorServer::Stop() {
    if (!m_impl->thread.joinable()) return;
    m_impl->server.stop();
    m_impl->thread.join();
}

std::string CollectorServer::Endpoint() const {
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + AnalyticsCollector::API_PATH;
}

}  // namespace MirelTools
