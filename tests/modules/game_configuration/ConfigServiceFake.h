/*
 * Runs a real HTTP server on a loopback port, on a thread of its own, from construction to
 * destruction. Each handler first records the request and then copies its answer from the public
 * fields. One mutex guards both those fields and the list of requests, because the test and the
 * server threads share them. Once the server runs, a test should change an answer through Set,
 * since a direct write to a field takes no lock.
 */
#pragma once
// A local stand-in for the remote configuration service: issues a client id, answers the data
// version and serves a configuration text, under any base path ending in "/configuration-feeder".
// Every request it sees is recorded.
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace MirelModules::GameConfiguration::testing {

struct SeenRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> params;
    std::string body;
    std::string contentType;
};

class ConfigServiceFake {
public:
    std::string clientId = "client-1";
    std::string dataVersion = "1.0.0";
    std::string configText = R"({"variant":"served","settings":[{"id":"main","levelTime":42}]})";
    int configStatus = 200;

private:
    // Returns a copy made under the lock, so the response is built without holding it.
    template <typename F>
    auto Locked(F&& read) const -> decltype(read()) {
        std::lock_guard lock(m_mutex);
        return read();
    }

public:
    ConfigServiceFake() {
        // Limits how long an idle kept-alive connection can occupy a worker, and so how long the
        // destructor waits in join.
        m_server.set_keep_alive_timeout(1);
        m_server.Post(R"((.*)/configuration-feeder/clientId)",
                      [this](const httplib::Request& request, httplib::Response& response) {
                          Record(request);
                          response.set_content(Locked([&] { return clientId; }), "text/plain");
                      });
        m_server.Get(R"((.*)/configuration-feeder/config)",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         Record(request);
                         // Both questions use the same path. A client id marks a request for the
                         // configuration; without one the version is answered, and configStatus
                         // has no effect.
                         if (request.has_param("coordinate.clientId")) {
                             response.status = Locked([&] { return configStatus; });
                             response.set_content(Locked([&] { return configText; }), "application/json");
                         } else {
                             response.set_content(Locked([&] { return dataVersion; }), "text/plain");
                         }
                     });
        // Binding comes before the thread starts, so the port is known to Base(). The wait below
        // ensures that no test sends a request before the server listens.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~ConfigServiceFake() {
        // Stopping makes the listening call return; without it join would never end.
        m_server.stop();
        m_thread.join();
    }

    std::string Base(const std::string& prefix = "") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + prefix + "/configuration-feeder";
    }

    std::vector<SeenRequest> Seen() const {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    void ClearSeen() {
        std::lock_guard lock(m_mutex);
        m_seen.clear();
    }
    // Changes an answer while the service runs.
    template <typename F>
    void Set(F&& change) {
        // The mutex is not recursive, so the change must not call Seen, ClearSeen or Set.
        std::lock_guard lock(m_mutex);
        change();
    }

private:
    void Record(const httplib::Request& request) {
        SeenRequest seen{
            request.method, request.path, {}, request.body, request.get_header_value("Content-Type")};
        for (const auto& [key, value] : request.params) seen.params.emplace(key, value);
        std::lock_guard lock(m_mutex);
        m_seen.push_back(std::move(seen));
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<SeenRequest> m_seen;
};

}  // namespace MirelModules::GameConfiguration::testing
