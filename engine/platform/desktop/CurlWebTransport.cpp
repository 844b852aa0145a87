// The libcurl transport: one multi handle, advanced by WebRequests::Poll() from the frame loop.
// The multi handle keeps its connection and DNS caches across transfers, so requests to the same
// host reuse a kept-alive connection. Redirects are not followed here: the 3xx answer is reported
// with its target and WebRequest decides.
#include <curl/curl.h>

#include <chrono>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebTransport.h"
#include "engine/platform/internal/FailedStarts.h"

namespace engine {

namespace {

// One running request with the buffers libcurl fills. libcurl holds its address as callback data,
// so it lives on the heap and must not move while the transfer runs.
struct CurlTransfer {
    WebRequest* request = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::size_t maxBytes = 0;
    std::string text;
    std::vector<std::pair<std::string, std::string>> answerHeaders;
    bool tooLarge = false;

    // Both calls accept null, so a transfer dropped halfway through Start cleans up too. The easy
    // handle must have left the multi handle before this runs.
    ~CurlTransfer() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
};

class CurlTransport final : public IWebTransport {
public:
    CurlTransport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_multi = curl_multi_init();
        // At most six connections to one host at a time; further transfers wait inside the multi
        // handle.
        curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    }
    ~CurlTransport() override {
        // Each easy handle leaves the multi handle before the transfers are freed, and the multi
        // handle goes last, the order libcurl asks for.
        for (auto& [easy, transfer] : m_transfers) curl_multi_remove_handle(m_multi, easy);
        m_transfers.clear();
        curl_multi_cleanup(m_multi);
    }

    void Start(WebRequest& request, const std::string& url) override;
    void Abort(WebRequest& request) override;
    void Poll(std::vector<WebTransferEnd>& ended) override;
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

private:
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static WebTransferEnd End(CurlTransfer& transfer, CURLcode result);

    CURLM* m_multi = nullptr;
    // Keyed by easy handle because libcurl's messages name a transfer that way. The map owns each
    // transfer until it ends or is aborted.
    std::map<CURL*, std::unique_ptr<CurlTransfer>> m_transfers;
    FailedStarts m_failedStarts;
};

// Gathers the body chunk by chunk. The check comes before the append, so text never exceeds
// maxBytes: with a limit of 1000 and 990 bytes held, a chunk of 10 is kept and one of 11 ends the
// transfer.
std::size_t CurlTransport::OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.text.size() + bytes > transfer.maxBytes) {
        // Tells End that the write error which follows means size and not a failed connection.
        transfer.tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer.text.append(data, bytes);
    return bytes;
}

// libcurl calls this once per complete header line. Returning fewer bytes than given would end the
// transfer, so lines without a colon, such as the blank one that closes the headers, still report
// their full size.
std::size_t CurlTransport::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Each answer starts with its status line: the headers of an interim answer are not kept.
    if (line.starts_with("HTTP/")) {
        transfer.answerHeaders.clear();
        return bytes;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    // Drops the line break and the blanks around a part. The split is at the first colon, so a
    // value may hold further colons.
    auto trim = [](std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() &&
               (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        return text;
    };
    transfer.answerHeaders.emplace_back(std::string(trim(line.substr(0, colon))),
                                        std::string(trim(line.substr(colon + 1))));
    return bytes;
}

void CurlTransport::Start(WebRequest& request, const std::string& url) {
    auto transfer = std::make_unique<CurlTransfer>();
    transfer->request = &request;
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        m_failedStarts.Add(request, "could not create a transfer");
        return;
    }
    CURL* easy = transfer->easy;
    const auto& limits = request.Limits();
    transfer->maxBytes = limits.maxResponseBytes;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web: a URL from a setting or a server must not make the client read files or speak
    // other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // Ends a transfer early when the server announces a size over the limit; OnData counts the
    // bytes of answers that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransport::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransport::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    if (request.GetMethod() == WebRequest::Method::Post) {
        const std::string& body = request.Body();
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the request's body must stay alive and
        // unchanged until the transfer ends or is aborted. The explicit size below lets the body
        // hold zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        const std::string contentType = "Content-Type: " + request.ContentType();
        transfer->headers = curl_slist_append(nullptr, contentType.c_str());
        // No wait for "100 Continue": not every server sends it, and the body is small.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }

    // On failure the transfer is not yet in the map, and its unique_ptr frees the handle and the
    // headers on return.
    if (const CURLMcode added = curl_multi_add_handle(m_multi, easy); added != CURLM_OK) {
        m_failedStarts.Add(request, curl_multi_strerror(added));
        return;
    }
    m_transfers.emplace(easy, std::move(transfer));
}

// Searches by request, since the map is keyed by handle, and frees the transfer without reporting
// an end. A start that failed is forgotten too, so the next Poll does not report it.
void CurlTransport::Abort(WebRequest& request) {
    for (auto it = m_transfers.begin(); it != m_transfers.end(); ++it) {
        if (it->second->request != &request) continue;
        curl_multi_remove_handle(m_multi, it->first);
        m_transfers.erase(it);
        break;
    }
    m_failedStarts.Forget(request);
}

// Turns a finished transfer into its report. Only transport failures count as errors here: a 404
// answer arrives as CURLE_OK with responseCode 404.
WebTransferEnd CurlTransport::End(CurlTransfer& transfer, CURLcode result) {
    WebTransferEnd end;
    end.request = transfer.request;
    if (result == CURLE_OK) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &end.responseCode);
        end.text = std::move(transfer.text);
        end.headers = std::move(transfer.answerHeaders);
        // libcurl fills this in because redirects are not followed. It owns the string, so the
        // text is copied while the handle still exists.
        char* redirect = nullptr;
        if (curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) {
            end.redirectUrl = redirect;
        }
        return end;
    }
    end.transportError = true;
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        end.error = WebRequests::TOO_LARGE;
    } else {
        // The buffer holds the detailed message if libcurl wrote one; otherwise the general text
        // for the code serves.
        end.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
    }
    return end;
}

void CurlTransport::Poll(std::vector<WebTransferEnd>& ended) {
    // Comes before the early return, since a failed start must be reported even when no transfer
    // is running.
    m_failedStarts.MoveInto(ended);
    if (m_transfers.empty()) return;
    int running = 0;
    if (const CURLMcode code = curl_multi_perform(m_multi, &running); code != CURLM_OK) {
        // The transfers stay and are advanced again in the next Poll.
        Log::Error(std::string("Web requests could not advance: ") + curl_multi_strerror(code));
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = m_transfers.find(message->easy_handle);
        if (found == m_transfers.end()) continue;
        std::unique_ptr<CurlTransfer> transfer = std::move(found->second);
        m_transfers.erase(found);
        curl_multi_remove_handle(m_multi, transfer->easy);
        ended.push_back(End(*transfer, message->data.result));
    }
}

}  // namespace

IWebTransport& CurlWebTransport() {
    static CurlTransport transport;
    return transport;
}

IWebTransport& PlatformWebTransport() { return CurlWebTransport(); }

}  // namespace engine
