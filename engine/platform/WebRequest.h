#pragma once
// Web requests, advanced once per frame by the loop (WebRequests::Poll): completion handlers run on
// the main thread inside Poll. The bytes go through the installed transport (WebTransport.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct WebRequestLimits {
    long connectTimeoutSeconds = 10;
    // A transfer slower than this many bytes per second for lowSpeedSeconds fails as a transport error,
    // so a server that accepts and never answers does not hang a request forever.
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 30;
    std::size_t maxResponseBytes = 8 * 1024 * 1024;
};

// Which redirects a request follows. An answer cannot send a request to another service: a refused
// redirect ends the request as a transport error.
enum class ERedirects {
    None,        // a 3xx answer with a target is refused
    SameOrigin,  // followed while the target has the request's scheme, host and port
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method { Get, Post };
    static constexpr int MAX_REDIRECTS = 10;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // The body is sent as application/x-www-form-urlencoded, exactly as given.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string formBody);
    // The body is sent exactly as given, declared as `contentType` (e.g. "application/json").
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);

    // Deadline of the whole request, redirects included, in seconds; 0 means none.
    void SetTimeout(int seconds) { m_timeoutSeconds = seconds; }
    int Timeout() const { return m_timeoutSeconds; }
    void SetLimits(const WebRequestLimits& limits) { m_limits = limits; }
    const WebRequestLimits& Limits() const { return m_limits; }
    void SetRedirects(ERedirects redirects) { m_redirects = redirects; }
    ERedirects Redirects() const { return m_redirects; }

    // Starts the request; it advances in WebRequests::Poll(). The handler runs once, when done.
    void Send(std::function<void(const WebRequest&)> onDone = {});
    // Gives up on the request; the handler is not called.
    void Abort();
    // Ends the request as a transport error with `error`: a transfer in flight is given up, and the
    // handler given to Send (if any) runs in the next Poll, like any other ending.
    void Fail(std::string error);

    const std::string& Url() const { return m_url; }
    // The address asked last: Url(), or the target of the last redirect followed.
    const std::string& CurrentUrl() const { return m_currentUrl; }
    Method GetMethod() const { return m_method; }
    const std::string& Body() const { return m_body; }
    // The Content-Type a POST body is declared as.
    const std::string& ContentType() const { return m_contentType; }
    bool IsDone() const { return m_done; }
    bool IsTransportError() const { return m_transportError; }  // no answer: refused, time-out, too big
    bool IsHttpError() const { return m_httpError; }            // an answer with a code of 400 or more
    long ResponseCode() const { return m_responseCode; }
    const std::string& Text() const { return m_text; }
    const std::string& Error() const { return m_error; }
    // A header of the answer (the name in any case), or none; nothing without an answer.
    std::optional<std::string> ResponseHeader(std::string_view name) const;

    ~WebRequest();

private:
    friend class WebRequestCore;
    WebRequest(Method method, std::string url, std::string body, std::string contentType);

    Method m_method;
    std::string m_url;
    std::string m_currentUrl;
    std::string m_body;
    std::string m_contentType;
    int m_timeoutSeconds = 0;
    WebRequestLimits m_limits;
    ERedirects m_redirects = ERedirects::SameOrigin;
    std::function<void(const WebRequest&)> m_onDone;
    double m_deadline = 0.0;  // on the transport's clock; 0 means none
    int m_redirectsFollowed = 0;
    bool m_done = false;
    bool m_transportError = false;
    bool m_httpError = false;
    long m_responseCode = 0;
    std::string m_text;
    std::string m_error;
    std::vector<std::pair<std::string, std::string>> m_headers;
};

namespace WebRequests {
// Advances every request in flight and runs the handlers of those that ended. Main thread.
void Poll();
std::size_t InFlight();
// Seconds on the clock of the installed transport, the one request deadlines are measured on.
double Now();
// Work run at the start of every Poll, before the transfers advance: a client with timers of its
// own (one that batches and backs off) is stepped there once a frame without a scene object.
// Hooks run in the order added; a hook may add or remove hooks.
using PollHookId = std::uint64_t;
PollHookId AddPollHook(std::function<void()> hook);
void RemovePollHook(PollHookId id);
// Percent-encodes a value for a query string or form body (RFC 3986 unreserved characters kept).
std::string EscapeValue(std::string_view value);
// The error text of a transfer that ended with an answer over the request's size limit.
inline constexpr const char* TOO_LARGE = "response too large";
}  // namespace WebRequests

}  // namespace engine
