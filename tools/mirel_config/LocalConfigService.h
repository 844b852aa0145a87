#pragma once
// A local configuration service for game developers: answers the three requests of the game's
// configuration client (client id, data version, configuration) from the JSON files of one folder.
// The data version is derived from the served file's bytes, so it changes when the file changes.
// The logic is separate from the HTTP server, so tests can run it in-process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace MirelTools {

struct ServiceRequest {
    std::string method;  // "GET" or "POST"
    std::string path;
    std::multimap<std::string, std::string> query;  // decoded
    std::string body;                               // as sent
};

struct ServiceAnswer {
    int status = 200;
    std::string text;
    std::string contentType = "text/plain";
};

class LocalConfigService {
public:
    static constexpr const char* DEFAULT_FILE = "GameConfig.json";

    // `log` receives one line per request (nothing when empty).
    explicit LocalConfigService(std::filesystem::path dir, std::function<void(const std::string&)> log = {});

    ServiceAnswer Handle(const ServiceRequest& request);

    // The file served to an app id: DIR/<appId>.json when there is one, else DIR/GameConfig.json.
    // App ids other than letters, digits, '-' and '_' never name a file (no path from a request).
    std::filesystem::path FileFor(std::string_view appId) const;
    // "1." followed by the first 12 hex digits of the text's SHA-256.
    static std::string VersionOf(std::string_view text);

    const std::filesystem::path& Dir() const { return m_dir; }

private:
    ServiceAnswer IssueClientId(const ServiceRequest& request);
    ServiceAnswer Config(const ServiceRequest& request);

    std::filesystem::path m_dir;
    std::function<void(const std::string&)> m_log;
    std::uint64_t m_clientIds = 0;
    std::string m_runToken;  // tells the ids of two runs apart
};

// The service on a loopback HTTP port (cpp-httplib), one thread.
class LocalConfigServer {
public:
    explicit LocalConfigServer(LocalConfigService& service);
    ~LocalConfigServer();
    LocalConfigServer(const LocalConfigServer&) = delete;
    LocalConfigServer& operator=(const LocalConfigServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free one); returns the port, or 0 when it cannot bind.
    int Start(int port);
    void Stop();
    // "http://127.0.0.1:PORT/configuration-feeder".
    std::string Base() const;

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace MirelTools
