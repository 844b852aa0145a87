// The browser's fetch as the web transport. Each transfer is one fetch; its answer waits in the
// page until Poll collects it on the main thread. The browser follows redirects itself and shows
// only where it ended: a redirected answer is reported as a redirect to that address, so WebRequest
// decides (and refuses another origin) as for libcurl, and the request is sent there again.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebTransport.h"
#include "engine/platform/internal/FailedStarts.h"

namespace engine {

namespace {

// clang-format off
// Starts fetch number `id`; its end is kept in Module.siegeFetches until taken.
EM_JS(void, siege_fetch_start,
      (int id, int post, const char* url, const char* body, int bodyLength, const char* contentType,
       double maxBytes), {
    var fetches = Module.siegeFetches || (Module.siegeFetches = {ended: [], running: {}});
    var controller = new AbortController();
    var options = {method: post ? "POST" : "GET", redirect: "follow", credentials: "omit", cache: "no-store",
                   signal: controller.signal};
    if (post) {
        options.body = HEAPU8.slice(body, body + bodyLength);
        options.headers = {"Content-Type": UTF8ToString(contentType)};
    }
    fetches.running[id] = controller;
    var end = function(result) {
        if (!fetches.running[id]) return;
        delete fetches.running[id];
        result.id = id;
        fetches.ended.push(result);
    };
    fetch(UTF8ToString(url), options)
        .then(function(response) {
            var length = Number(response.headers.get("Content-Length"));
            if (length > maxBytes) {
                controller.abort();
                end({tooLarge: true});
                return;
            }
            var headers = [];
            response.headers.forEach(function(value, name) { headers.push(name + ": " + value); });
            return response.arrayBuffer().then(function(bytes) {
                if (bytes.byteLength > maxBytes) {
                    end({tooLarge: true});
                    return;
                }
                end({status: response.status, bytes: new Uint8Array(bytes), headers: headers.join("\n"),
                     redirectedTo: response.redirected ? response.url : ""});
            });
        })
        .catch(function(error) { end({error: String(error && error.message ? error.message : error)}); });
});

EM_JS(void, siege_fetch_abort, (int id), {
    var fetches = Module.siegeFetches;
    if (!fetches || !fetches.running[id]) return;
    fetches.running[id].abort();
    delete fetches.running[id];
});

// The next ended fetch: its id (or -1 when none has ended), the status, whether it was too large,
// and newly allocated copies of its body, its headers ("name: value" lines), its redirect target
// and its error (freed by the caller).
EM_JS(int, siege_fetch_take,
      (int* status, int* tooLarge, char** body, int* bodyLength, char** headers, char** redirectedTo,
       char** error), {
    var fetches = Module.siegeFetches;
    if (!fetches || fetches.ended.length === 0) return -1;
    var result = fetches.ended.shift();
    var copyText = function(text) {
        var size = lengthBytesUTF8(text) + 1;
        var copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    };
    var bytes = result.bytes || new Uint8Array(0);
    var copy = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, copy);
    HEAP32[status >> 2] = result.status || 0;
    HEAP32[tooLarge >> 2] = result.tooLarge ? 1 : 0;
    HEAP32[body >> 2] = copy;
    HEAP32[bodyLength >> 2] = bytes.length;
    HEAP32[headers >> 2] = copyText(result.headers || "");
    HEAP32[redirectedTo >> 2] = copyText(result.redirectedTo || "");
    HEAP32[error >> 2] = copyText(result.error || "");
    return result.id;
});
// clang-format on

std::string Take(char* text, std::size_t length) {
    std::string copy(text, length);
    std::free(text);
    return copy;
}

std::string Take(char* text) { return Take(text, std::strlen(text)); }

// "name: value" lines as (name, value) pairs. A page sees only the headers its origin may read
// (the CORS-safelisted ones and those the service exposes).
std::vector<std::pair<std::string, std::string>> HeaderLines(const std::string& lines) {
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t stop = lines.find('\n', start);
        if (stop == std::string::npos) stop = lines.size();
        const std::string line = lines.substr(start, stop - start);
        if (const std::size_t colon = line.find(": "); colon != std::string::npos)
            headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        start = stop + 1;
    }
    return headers;
}

class FetchTransport final : public IWebTransport {
public:
    void Start(WebRequest& request, const std::string& url) override {
        // Only the web: an address from a setting or a server must not make the page read its own
        // blobs or data addresses.
        const auto address = WebAddress::Parse(url);
        if (!address) {
            m_failedStarts.Add(request, "not an http or https address");
            return;
        }
        const int id = ++m_nextId;
        m_requests[id] = &request;
        const std::string& body = request.Body();
        siege_fetch_start(id, request.GetMethod() == WebRequest::Method::Post ? 1 : 0, url.c_str(),
                          body.data(), static_cast<int>(body.size()), request.ContentType().c_str(),
                          static_cast<double>(request.Limits().maxResponseBytes));
    }

    void Abort(WebRequest& request) override {
        for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
            if (it->second != &request) continue;
            siege_fetch_abort(it->first);
            m_requests.erase(it);
            break;
        }
        m_failedStarts.Forget(request);
    }

    void Poll(std::vector<WebTransferEnd>& ended) override {
        m_failedStarts.MoveInto(ended);
        int status = 0;
        int tooLarge = 0;
        char* body = nullptr;
        int bodyLength = 0;
        char* headers = nullptr;
        char* redirectedTo = nullptr;
        char* error = nullptr;
        for (int id; (id = siege_fetch_take(&status, &tooLarge, &body, &bodyLength, &headers, &redirectedTo,
                                            &error)) >= 0;) {
            WebTransferEnd end;
            end.text = Take(body, static_cast<std::size_t>(bodyLength));
            end.headers = HeaderLines(Take(headers));
            end.redirectUrl = Take(redirectedTo);
            end.error = Take(error);
            const auto found = m_requests.find(id);
            if (found == m_requests.end()) continue;
            end.request = found->second;
            m_requests.erase(found);
            if (tooLarge != 0) {
                end.transportError = true;
                end.error = WebRequests::TOO_LARGE;
                end.text.clear();
            } else if (!end.error.empty()) {
                // fetch names no reason (a refused connection, a CORS refusal and an unknown host all read
                // "Failed to fetch"): the address tells the reader where.
                end.transportError = true;
                end.text.clear();
            } else if (!end.redirectUrl.empty()) {
                end.responseCode = 302;
                end.text.clear();
            } else {
                end.responseCode = status;
            }
            ended.push_back(std::move(end));
        }
    }

    double Now() const override { return emscripten_get_now() / 1000.0; }

private:
    int m_nextId = 0;
    std::map<int, WebRequest*> m_requests;
    FailedStarts m_failedStarts;
};

}  // namespace

IWebTransport& FetchWebTransport() {
    static FetchTransport transport;
    return transport;
}

IWebTransport& PlatformWebTransport() { return FetchWebTransport(); }

}  // namespace engine
