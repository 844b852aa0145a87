#pragma once
// What carries a web request's bytes. The rules every request follows (one handler call, deadlines,
// redirects, abort) live in WebRequest; a transport only moves one transfer to one address and
// reports how it ended. The desktop app uses libcurl, the browser build the browser's fetch; tests
// install an in-process fake.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebRequest;

// How one transfer ended, as the transport saw it.
struct WebTransferEnd {
    WebRequest* request = nullptr;
    bool transportError = false;  // no answer: refused, too big, not a web address
    std::string error;
    long responseCode = 0;
    std::string text;
    std::string redirectUrl;  // the absolute target of a 3xx answer's Location, when it has one
    // The answer's headers as received (name, value), names in any case.
    std::vector<std::pair<std::string, std::string>> headers;
};

class IWebTransport {
public:
    virtual ~IWebTransport() = default;
    // Begins a transfer of `request` (its method, body, content type and limits) to `url`, which is
    // the request's address or a redirect's target. A transfer that cannot begin ends in the next
    // Poll.
    virtual void Start(WebRequest& request, const std::string& url) = 0;
    // Gives up a transfer; it reports no end.
    virtual void Abort(WebRequest& request) = 0;
    // Advances the transfers and appends those that ended.
    virtual void Poll(std::vector<WebTransferEnd>& ended) = 0;
    // Seconds on the clock the transport's transfers run on; request deadlines are measured on it.
    virtual double Now() const = 0;
};

// The libcurl transport (one per process; desktop builds).
IWebTransport& CurlWebTransport();
// The browser's fetch (one per page; the browser build).
IWebTransport& FetchWebTransport();
// The platform's own transport: libcurl on the desktop, fetch in the browser.
IWebTransport& PlatformWebTransport();

// The transport new requests go through: `transport`, or the platform's for nullptr. Requests in flight
// are aborted without their handlers, since they belong to the transport being replaced.
void SetWebTransport(IWebTransport* transport);
// The transport installed with SetWebTransport (nullptr: the platform's).
IWebTransport* InstalledWebTransport();

// Installs a transport for the helper's lifetime.
class ScopedWebTransport {
public:
    explicit ScopedWebTransport(IWebTransport& transport);
    ~ScopedWebTransport();
    ScopedWebTransport(const ScopedWebTransport&) = delete;
    ScopedWebTransport& operator=(const ScopedWebTransport&) = delete;

private:
    IWebTransport* m_previous;
};

}  // namespace engine
