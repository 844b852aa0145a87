#pragma once
// An in-process transport for tests and tools: every transfer is answered by a function, on the
// engine clock (virtual time in tests), with no socket. An answer can come late, drip slowly, never
// come, or be a refused connection, so deadlines, size limits and redirects are exercised without
// waiting on the wall clock.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/WebAddress.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebTransport.h"

namespace engine {

// One transfer as the fake service sees it.
struct FakeWebCall {
    WebRequest::Method method = WebRequest::Method::Get;
    std::string url;
    WebAddress address;  // empty when the url is no http(s) address
    std::string body;
    std::string contentType;
};

struct FakeWebAnswer {
    enum class Kind {
        Answer,       // `status` and `text`, after `delaySeconds`, at `bytesPerSecond` (0: at once)
        Unreachable,  // the connection is refused at once
        Silent,       // accepted, never answered
        Reset,        // the connection is reset after `delaySeconds`, before an answer arrives
    };
    Kind kind = Kind::Answer;
    long status = 200;
    std::string text;
    std::string location;  // the absolute target of a 3xx answer
    std::vector<std::pair<std::string, std::string>> headers;
    double delaySeconds = 0.0;
    double bytesPerSecond = 0.0;

    static FakeWebAnswer Text(std::string text, long status = 200);
    static FakeWebAnswer Redirect(std::string location, long status = 302);
    static FakeWebAnswer Refused();
    static FakeWebAnswer NeverAnswers();
    // The service may have acted on the request; its answer is lost.
    static FakeWebAnswer ResetBeforeAnswer(double delaySeconds = 0.0);
};

class FakeWebTransport final : public IWebTransport {
public:
    using Service = std::function<FakeWebAnswer(const FakeWebCall& call)>;

    explicit FakeWebTransport(Service service) : m_service(std::move(service)) {}

    void Start(WebRequest& request, const std::string& url) override;
    void Abort(WebRequest& request) override;
    void Poll(std::vector<WebTransferEnd>& ended) override;
    double Now() const override;

    // Every transfer started, in order (a followed redirect is a transfer of its own).
    const std::vector<FakeWebCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    std::size_t Open() const { return m_open.size(); }

private:
    struct Transfer {
        WebRequest* request;
        FakeWebAnswer answer;
        std::size_t maxBytes;
        double startedAt;
    };
    Service m_service;
    std::vector<FakeWebCall> m_calls;
    std::vector<Transfer> m_open;
};

}  // namespace engine
