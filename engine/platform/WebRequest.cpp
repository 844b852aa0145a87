// Web requests on one libcurl multi handle, advanced by WebRequests::Poll() from the frame loop.
// The multi handle keeps its connection and DNS caches across transfers, so requests to the same
// host reuse a kept-alive connection.
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

// What a transfer needs while in flight beside the request itself.
struct WebTransferState {
    std::shared_ptr<WebRequest> request;  // kept alive until the handler ran or the request was aborted
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    ~WebTransferState() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
};

class WebTransfers {
public:
    static WebTransfers& Instance() {
        static WebTransfers transfers;
        return transfers;
    }

    void Start(WebRequest& request);
    void Abort(WebRequest& request);
    void Poll();
    std::size_t InFlight() const { return m_transfers.size() + m_failedStarts.size(); }
    bool IsInFlight(const WebRequest& request) const {
        return request.m_handle != nullptr || std::ranges::any_of(m_failedStarts, [&](const auto& failed) {
                   return failed.get() == &request;
               });
    }

private:
    WebTransfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_multi = curl_multi_init();
        curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    }
    ~WebTransfers() {
        for (auto& [easy, transfer] : m_transfers) {
            curl_multi_remove_handle(m_multi, easy);
            transfer->request->m_handle = nullptr;
        }
        m_transfers.clear();
        curl_multi_cleanup(m_multi);
    }

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user);
    void Finish(WebTransferState& transfer, CURLcode result);
    void FailToStart(WebRequest& request, std::string error);
    static void RunHandler(const std::shared_ptr<WebRequest>& request);
    std::unique_ptr<WebTransferState> Detach(CURL* easy);

    CURLM* m_multi = nullptr;
    std::map<CURL*, std::unique_ptr<WebTransferState>> m_transfers;
    // Requests that could not start; their handlers run in the next Poll like any other.
    std::vector<std::shared_ptr<WebRequest>> m_failedStarts;
};

namespace {

constexpr const char* kTooLarge = "response too large";

}  // namespace

std::size_t WebTransfers::OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<WebTransferState*>(user);
    auto& request = *transfer.request;
    const std::size_t bytes = size * count;
    if (request.m_text.size() + bytes > request.m_limits.maxResponseBytes) {
        transfer.tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    request.m_text.append(data, bytes);
    return bytes;
}

void WebTransfers::Start(WebRequest& request) {
    auto transfer = std::make_unique<WebTransferState>();
    transfer->request = request.shared_from_this();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        FailToStart(request, "could not create a transfer");
        return;
    }
    CURL* easy = transfer->easy;
    const auto& limits = request.m_limits;
    curl_easy_setopt(easy, CURLOPT_URL, request.m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web: a URL from a setting or a server must not make the client read files or speak
    // other protocols, on the first request or after a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(std::max(request.m_timeoutSeconds, 0)));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (request.m_method == WebRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.m_body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.m_body.size()));
        transfer->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        // No wait for "100 Continue": not every server sends it, and the body is small.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }

    if (const CURLMcode added = curl_multi_add_handle(m_multi, easy); added != CURLM_OK) {
        FailToStart(request, curl_multi_strerror(added));
        return;
    }
    request.m_handle = easy;
    m_transfers.emplace(easy, std::move(transfer));
}

std::unique_ptr<WebTransferState> WebTransfers::Detach(CURL* easy) {
    const auto found = m_transfers.find(easy);
    if (found == m_transfers.end()) return nullptr;
    auto transfer = std::move(found->second);
    m_transfers.erase(found);
    curl_multi_remove_handle(m_multi, easy);
    transfer->request->m_handle = nullptr;
    return transfer;
}

void WebTransfers::Abort(WebRequest& request) {
    if (request.m_handle) Detach(static_cast<CURL*>(request.m_handle));
    std::erase_if(m_failedStarts, [&](const auto& failed) { return failed.get() == &request; });
}

void WebTransfers::FailToStart(WebRequest& request, std::string error) {
    request.m_transportError = true;
    request.m_error = std::move(error);
    Log::Error("Web request to " + request.m_url + " could not start: " + request.m_error);
    m_failedStarts.push_back(request.shared_from_this());
}

void WebTransfers::RunHandler(const std::shared_ptr<WebRequest>& request) {
    request->m_done = true;
    auto handler = std::exchange(request->m_onDone, nullptr);
    if (!handler) return;
    try {
        handler(*request);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void WebTransfers::Finish(WebTransferState& transfer, CURLcode result) {
    auto& request = *transfer.request;
    if (result == CURLE_OK) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &request.m_responseCode);
        request.m_httpError = request.m_responseCode >= 400;
        if (request.m_httpError) request.m_error = "HTTP " + std::to_string(request.m_responseCode);
        return;
    }
    request.m_transportError = true;
    request.m_responseCode = 0;
    request.m_text.clear();  // a partial answer is no answer
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        request.m_error = kTooLarge;
    } else {
        request.m_error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
    }
}

void WebTransfers::Poll() {
    std::vector<std::shared_ptr<WebRequest>> finished = std::exchange(m_failedStarts, {});
    if (!m_transfers.empty()) {
        int running = 0;
        if (const CURLMcode code = curl_multi_perform(m_multi, &running); code != CURLM_OK) {
            Log::Error(std::string("Web requests could not advance: ") + curl_multi_strerror(code));
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            const CURLcode result = message->data.result;
            if (auto transfer = Detach(message->easy_handle)) {
                Finish(*transfer, result);
                finished.push_back(transfer->request);
            }
        }
    }
    // Handlers run after the bookkeeping, so a handler may send or abort requests, this one too.
    for (const auto& request : finished) RunHandler(request);
}

WebRequest::WebRequest(Method method, std::string url, std::string body)
    : m_method(method), m_url(std::move(url)), m_body(std::move(body)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string formBody) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Post, std::move(url), std::move(formBody)));
}

void WebRequest::Send(std::function<void(const WebRequest&)> onDone) {
    if (WebTransfers::Instance().IsInFlight(*this)) {
        Log::Warning("Web request to " + m_url + " is already in flight; Send ignored");
        return;
    }
    m_onDone = std::move(onDone);
    m_done = false;
    m_transportError = false;
    m_httpError = false;
    m_responseCode = 0;
    m_text.clear();
    m_error.clear();
    WebTransfers::Instance().Start(*this);
}

void WebRequest::Abort() {
    WebTransfers::Instance().Abort(*this);
    m_onDone = nullptr;
}

namespace WebRequests {

void Poll() { WebTransfers::Instance().Poll(); }

std::size_t InFlight() { return WebTransfers::Instance().InFlight(); }

std::string EscapeValue(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            escaped.push_back(c);
        } else {
            escaped.push_back('%');
            escaped.push_back(kDigits[byte >> 4]);
            escaped.push_back(kDigits[byte & 0x0f]);
        }
    }
    return escaped;
}

}  // namespace WebRequests

}  // namespace engine
