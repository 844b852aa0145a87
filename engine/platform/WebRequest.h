#pragma once
// Web requests over libcurl's multi interface, advanced once per frame by the loop (no threads):
// completion handlers run on the main thread inside WebRequests::Poll().
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct WebRequestLimits {
    long connectTimeoutSeconds = 10;
    // A transfer slower than this many bytes per second for lowSpeedSeconds fails as a transport error,
    // so a server that accepts and never answers does not hang a request forever.
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 30;
    std::size_t maxResponseBytes = 8 * 1024 * 1024;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method { Get, Post };

    static std::shared_ptr<WebRequest> Get(std::string url);
    // The body is sent as application/x-www-form-urlencoded, exactly as given.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string formBody);

    // Whole-request time limit in seconds; 0 means none.
    void SetTimeout(int seconds) { m_timeoutSeconds = seconds; }
    void SetLimits(const WebRequestLimits& limits) { m_limits = limits; }
    // Starts the transfer; it advances in WebRequests::Poll(). The handler runs once, when done.
    void Send(std::function<void(const WebRequest&)> onDone = {});
    // Gives up on the transfer; the handler is not called.
    void Abort();

    const std::string& Url() const { return m_url; }
    Method GetMethod() const { return m_method; }
    bool IsDone() const { return m_done; }
    bool IsTransportError() const { return m_transportError; }  // no answer: refused, time-out, too big
    bool IsHttpError() const { return m_httpError; }            // an answer with a code of 400 or more
    long ResponseCode() const { return m_responseCode; }
    const std::string& Text() const { return m_text; }
    const std::string& Error() const { return m_error; }

    ~WebRequest();

private:
    friend class WebTransfers;
    WebRequest(Method method, std::string url, std::string body);

    Method m_method;
    std::string m_url;
    std::string m_body;
    int m_timeoutSeconds = 0;
    WebRequestLimits m_limits;
    std::function<void(const WebRequest&)> m_onDone;
    bool m_done = false;
    bool m_transportError = false;
    bool m_httpError = false;
    long m_responseCode = 0;
    std::string m_text;
    std::string m_error;
    void* m_handle = nullptr;  // the transfer's curl handle while in flight
};

namespace WebRequests {
// Advances every transfer in flight and runs the handlers of those that ended. Main thread.
void Poll();
std::size_t InFlight();
// Percent-encodes a value for a query string or form body (RFC 3986 unreserved characters kept).
std::string EscapeValue(std::string_view value);
}  // namespace WebRequests

}  // namespace engine
