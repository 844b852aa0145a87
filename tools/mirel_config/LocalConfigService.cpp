/*
 * Answers configuration requests from a folder of JSON files and offers that service over loopback
 * HTTP. LocalConfigServer converts each httplib request into a ServiceRequest and calls
 * LocalConfigService::Handle under a mutex; Handle picks the answer by method and path ending,
 * then logs the exchange. Files are read again for each request, so an edit shows up without a
 * restart. The service holds no lock of its own: its client id counter relies on the server's
 * mutex.
 */
#include "tools/mirel_config/LocalConfigService.h"

#include <httplib.h>
#include <sys/socket.h>

#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/Sha256.h"
#include "engine/platform/WebAddress.h"

namespace MirelTools {

namespace fs = std::filesystem;

namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Accepts 1 to 128 ASCII letters, digits, '-' and '_'. Dots and slashes are refused, so a name
// such as "../x" cannot lead out of the served folder.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

// Reads in binary mode, so the version is computed from the same bytes that are served. Gives
// nullopt when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing key and an empty value both come back as an empty string; a caller that must tell them
// apart has to look at the query itself.
std::string QueryValue(const ServiceRequest& request, const std::string& key) {
    const auto found = request.query.find(key);
    return found == request.query.end() ? std::string() : found->second;
}

}  // namespace

LocalConfigService::LocalConfigService(fs::path dir, std::function<void(const std::string&)> log)
    : m_dir(std::move(dir)), m_log(std::move(log)) {
    std::random_device seed;
    std::ostringstream token;
    // Two random numbers in hex, without padding, so the token's length can vary between runs.
    token << std::hex << seed() << seed();
    m_runToken = token.str();
}

fs::path LocalConfigService::FileFor(std::string_view appId) const {
    if (IsPlainName(appId)) {
        const fs::path own = m_dir / (std::string(appId) + ".json");
        // The error_code overload makes a failed lookup count as "no such file" instead of
        // throwing, and the default file is used.
        std::error_code error;
        if (fs::is_regular_file(own, error)) return own;
    }
    return m_dir / DEFAULT_FILE;
}

std::string LocalConfigService::VersionOf(std::string_view text) {
    const auto digest = engine::crypto::Sha256(text);
    return "1." + engine::crypto::ToHex(digest.data(), digest.size()).substr(0, 12);
}

// Paths are matched by their ending, so a client may put any prefix before /configuration-feeder.
// The method has to fit too: a GET for clientId gets the 404.
ServiceAnswer LocalConfigService::Handle(const ServiceRequest& request) {
    ServiceAnswer answer;
    if (request.method == "POST" && EndsWith(request.path, "/configuration-feeder/clientId")) {
        answer = IssueClientId(request);
    } else if (request.method == "GET" && EndsWith(request.path, "/configuration-feeder/config")) {
        answer = Config(request);
    } else {
        answer = {404,
                  "no such request: the service answers POST .../configuration-feeder/clientId and GET "
                  ".../configuration-feeder/config"};
    }
    if (m_log) {
        std::string line = request.method + " " + request.path;
        for (const auto& [key, value] : request.query) line += " " + key + "=" + value;
        if (!request.body.empty()) line += " body=" + request.body;
        line += " -> " + std::to_string(answer.status);
        // Short answers, such as client ids and versions, are logged whole; one of 81 bytes or
        // more is logged by its size.
        if (answer.text.size() <= 80)
            line += " " + answer.text;
        else
            line += " (" + std::to_string(answer.text.size()) + " bytes)";
        // The line holds text taken from the request, so it is made printable as a whole before it
        // reaches the log.
        m_log(engine::Log::Printable(line));
    }
    return answer;
}

ServiceAnswer LocalConfigService::IssueClientId(const ServiceRequest& request) {
    const std::string form = engine::PercentDecode(request.body);
    // "appId=" is 6 characters long, so a size of 6 means the id is empty. "appId=demo" passes;
    // "x&appId=demo" does not, as the body must start with the key.
    if (form.rfind("appId=", 0) != 0 || form.size() == 6) return {400, "the body is appId=<app id>"};
    // The counter is raised first, so the ids of a run end in 1, 2, 3 and so on. Asking twice for
    // the same app id gives two different client ids.
    return {200, "local-" + m_runToken + "-" + std::to_string(++m_clientIds)};
}

// Two requests share this path, told apart by coordinate.clientId: without it the answer is the
// data version, with it the whole file. The app id and the file are checked first, so both kinds
// fail alike on those.
ServiceAnswer LocalConfigService::Config(const ServiceRequest& request) {
    const std::string appId = QueryValue(request, "coordinate.appId");
    if (appId.empty()) return {400, "coordinate.appId is missing"};
    const fs::path file = FileFor(appId);
    const auto text = ReadFile(file);
    if (!text) return {404, "no configuration file " + file.filename().string() + " in the served folder"};
    if (request.query.count("coordinate.clientId") == 0) return {200, VersionOf(*text)};
    // The key is present here, so an empty value is an error and not a request for the version.
    if (QueryValue(request, "coordinate.clientId").empty()) return {400, "coordinate.clientId is empty"};
    return {200, *text, "application/json"};
}

// The members keep the order of the brace initialiser in the constructor. The service is a
// reference and must outlive the server.
struct LocalConfigServer::Impl {
    LocalConfigService& service;
    std::mutex mutex;  // the service is used from the server's threads one request at a time
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

LocalConfigServer::LocalConfigServer(LocalConfigService& service) : m_impl(new Impl{service, {}, {}, {}, 0}) {
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        ServiceRequest asked{request.method, request.path, {}, request.body};
        // httplib also files a form body under params; only the query is the query.
        if (request.method == "GET") {
            for (const auto& [key, value] : request.params) asked.query.emplace(key, value);
        }
        ServiceAnswer answer;
        {
            // Covers the whole of Handle, so the client id counter and the log callback are also
            // used by one request at a time.
            std::lock_guard lock(m_impl->mutex);
            answer = m_impl->service.Handle(asked);
        }
        response.status = answer.status;
        response.set_content(answer.text, answer.contentType.c_str());
    };
    // An idle connection is let go after one second, so it does not hold a worker thread for long.
    m_impl->server.set_keep_alive_timeout(1);
    // Answers go out at once: with Nagle's rule, a header and body written apart wait for the
    // client's delayed acknowledgement (40 ms) on a kept-alive connection.
    m_impl->server.set_tcp_nodelay(true);
    // A game page served from another origin (the browser build on its own web host) reads the
    // answers too. The configuration is public and no answer depends on cookies, so any origin may.
    m_impl->server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    // The library's default also sets SO_REUSEPORT, which lets a second server bind a port that is
    // in use and take half of its connections; a restarted server still rebinds at once.
    m_impl->server.set_socket_options([](auto socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    m_impl->server.Get(".*", handle);
    m_impl->server.Post(".*", handle);
    // The browser's preflight of a request it may not send unasked.
    m_impl->server.Options(".*", [](const httplib::Request&, httplib::Response& response) {
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", "GET, POST");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
    });
}

LocalConfigServer::~LocalConfigServer() {
    // The handlers use m_impl, so the server thread must have ended before the delete.
    Stop();
    delete m_impl;
}

int LocalConfigServer::Start(int port) {
    // Calling Start on a running server changes nothing and returns the port already in use, even
    // if another was asked for.
    if (m_impl->thread.joinable()) return m_impl->port;
    if (port == 0) {
        m_impl->port = m_impl->server.bind_to_any_port("127.0.0.1");
    } else {
        m_impl->port = m_impl->server.bind_to_port("127.0.0.1", port) ? port : 0;
    }
    if (m_impl->port <= 0) {
        // bind_to_any_port reports failure as -1; storing 0 keeps one value for "not listening".
        m_impl->port = 0;
        return 0;
    }
    // Start waits for the loop to run, since stop() works on a running server and an earlier Stop
    // could hang in join.
    m_impl->thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    while (!m_impl->server.is_running()) std::this_thread::yield();
    return m_impl->port;
}

void LocalConfigServer::Stop() {
    // Returns at once when the server was never started or has already been stopped, so the
    // destructor can call it in either case.
    if (!m_impl->thread.joinable()) return;
    m_impl->server.stop();
    m_impl->thread.join();
}

std::string LocalConfigServer::Base() const {
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + "/configuration-feeder";
}

}  // namespace MirelTools
