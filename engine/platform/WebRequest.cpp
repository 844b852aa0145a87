// The rules every web request follows, whatever transport carries it: one handler call, the
// deadline of the whole request, which redirects are followed, abort and failure.
#include "engine/platform/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/WebAddress.h"
#include "engine/platform/WebTransport.h"

namespace engine {

// Holds the requests that are under way and moves them forward, with the public functions below as
// thin calls into one shared instance. Send stores an owning pointer and starts a transfer. Poll
// then runs the hooks, takes the requests ended by Fail, applies the ends the transport reports
// and expires deadlines, and calls handlers last. A request waits in m_inFlight while its transfer
// runs, or in m_failed until its handler is due. The lists are unlocked, so all calls belong on
// the thread that runs Poll.
class WebRequestCore {
public:
    static WebRequestCore& Instance() {
        static WebRequestCore core;
        return core;
    }

    IWebTransport& Transport() { return m_transport ? *m_transport : PlatformWebTransport(); }
    IWebTransport* Installed() const { return m_transport; }
    void SetTransport(IWebTransport* transport) {
        // Must come before the assignment: AbortAll reaches the transport through Transport(),
        // which has to be still the one that started these transfers.
        AbortAll();
        m_transport = transport;
    }

    // A request in m_failed counts too, since its handler is still owed; sending it again now
    // would wipe the error that handler is to see.
    bool IsInFlight(const WebRequest& request) const {
        return std::ranges::any_of(m_inFlight, [&](const auto& r) { return r.get() == &request; }) ||
               std::ranges::any_of(m_failed, [&](const auto& r) { return r.get() == &request; });
    }
    std::size_t InFlight() const { return m_inFlight.size() + m_failed.size(); }

    void Send(WebRequest& request) {
        request.m_currentUrl = request.m_url;
        request.m_redirectsFollowed = 0;
        // Set once per Send and left alone by redirects, so all hops share it: a timeout of 30
        // sent at clock 100 gives 130.
        request.m_deadline =
            request.m_timeoutSeconds > 0 ? Transport().Now() + request.m_timeoutSeconds : 0.0;
        m_inFlight.push_back(request.shared_from_this());
        Transport().Start(request, request.m_currentUrl);
    }

    // Takes the request out of flight; returns whether it was in flight.
    bool Remove(WebRequest& request) {
        const auto found =
            std::ranges::find_if(m_inFlight, [&](const auto& r) { return r.get() == &request; });
        if (found == m_inFlight.end()) return false;
        // Comes before the erase, which may release the last pointer to the request.
        Transport().Abort(request);
        m_inFlight.erase(found);
        return true;
    }

    void Abort(WebRequest& request) {
        Remove(request);
        std::erase_if(m_failed, [&](const auto& r) { return r.get() == &request; });
    }

    // With a handler pending, the request moves to m_failed and ends in the next Poll. Without
    // one, or when it was not under way, it is done at once. Failing it twice before that Poll
    // replaces the error text but queues it once. The caller needs its own pointer to the request,
    // as Remove gives up the one in the list.
    void Fail(WebRequest& request, std::string error) {
        // Remove stands on the left so that it runs in any case; the search only matters when it
        // found nothing.
        const bool wasInFlight = Remove(request) || std::ranges::any_of(m_failed, [&](const auto& r) {
                                     return r.get() == &request;
                                 });
        SetFailure(request, std::move(error));
        if (wasInFlight && request.m_onDone) {
            if (!std::ranges::any_of(m_failed, [&](const auto& r) { return r.get() == &request; })) {
                m_failed.push_back(request.shared_from_this());
            }
        } else {
            request.m_done = true;
            request.m_onDone = nullptr;
        }
    }

    void Poll();

    WebRequests::PollHookId AddPollHook(std::function<void()> hook) {
        m_pollHooks.push_back({m_nextHookId, std::move(hook)});
        return m_nextHookId++;
    }
    // Only empties the entry while a pass is running. Erasing would shift the rest: if the hook at
    // index 0 erased itself, the next one would slide to 0 and the loop, going on to 1, would skip
    // it.
    void RemovePollHook(WebRequests::PollHookId id) {
        for (auto& hook : m_pollHooks) {
            if (hook.id == id) hook.run = nullptr;
        }
        if (m_runningHooks == 0) std::erase_if(m_pollHooks, [](const PollHook& h) { return !h.run; });
    }

private:
    struct PollHook {
        WebRequests::PollHookId id;
        std::function<void()> run;
    };

    void RunPollHooks() {
        // A depth and not a flag, because a hook may itself call Poll; the inner pass must not
        // erase entries the outer one is still indexing.
        ++m_runningHooks;
        // By index: a hook may add hooks (they run in this pass) or remove them (they do not).
        for (std::size_t i = 0; i < m_pollHooks.size(); ++i) {
            if (!m_pollHooks[i].run) continue;
            // Runs a copy, since the hook may add hooks and so reallocate the vector, or remove
            // itself and so empty the stored function.
            auto run = m_pollHooks[i].run;
            try {
                run();
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
        }
        if (--m_runningHooks == 0) std::erase_if(m_pollHooks, [](const PollHook& h) { return !h.run; });
    }

    static void SetFailure(WebRequest& request, std::string error) {
        request.m_transportError = true;
        request.m_httpError = false;
        request.m_responseCode = 0;
        request.m_text.clear();  // a partial answer is no answer
        request.m_headers.clear();
        request.m_error = std::move(error);
    }

    // Whether a 3xx answer is followed; otherwise the reason it is refused.
    static std::optional<std::string> RefuseRedirect(const WebRequest& request, const std::string& target) {
        const std::string shown = Log::Printable(target);
        if (request.m_redirects == ERedirects::None) return "redirect to " + shown + " not followed";
        // Compares with the address asked last. As each followed hop keeps the origin, the whole
        // chain stays on the first one. A step from http to https on the same host is refused,
        // because the scheme differs.
        const auto from = WebAddress::Parse(request.m_currentUrl);
        const auto to = WebAddress::Parse(target);
        if (!from || !to || !SameOrigin(*from, *to)) {
            return "redirect to " + shown + " refused: not the scheme, host and port of the request";
        }
        // The count is raised only after this check, so ten redirects are followed and the
        // eleventh is refused.
        if (request.m_redirectsFollowed >= WebRequest::MAX_REDIRECTS)
            return std::string("too many redirects");
        return std::nullopt;
    }

    // Applies how a transfer ended; false when the request goes on (a redirect followed).
    bool Apply(WebRequest& request, WebTransferEnd& end) {
        if (end.transportError) {
            SetFailure(request, std::move(end.error));
            return true;
        }
        // A 3xx answer without a target, such as a 304, falls through and ends as an ordinary
        // answer with its code.
        if (end.responseCode >= 300 && end.responseCode < 400 && !end.redirectUrl.empty()) {
            if (auto refused = RefuseRedirect(request, end.redirectUrl)) {
                SetFailure(request, std::move(*refused));
                return true;
            }
            ++request.m_redirectsFollowed;
            request.m_currentUrl = std::move(end.redirectUrl);
            // The request stays in m_inFlight with its old deadline, so the expiry loop in Poll
            // still covers it.
            Transport().Start(request, request.m_currentUrl);
            return false;
        }
        request.m_responseCode = end.responseCode;
        request.m_text = std::move(end.text);
        request.m_headers = std::move(end.headers);
        request.m_httpError = end.responseCode >= 400;
        // The body and headers of an error answer are kept: a 404 has the error "HTTP 404" as well
        // as its text.
        if (request.m_httpError) request.m_error = "HTTP " + std::to_string(end.responseCode);
        return true;
    }

    static void RunHandler(const std::shared_ptr<WebRequest>& request) {
        request->m_done = true;
        // Taken off the request before the call, so a handler that sends the same request again
        // can store a new one without destroying the function that is running.
        auto handler = std::exchange(request->m_onDone, nullptr);
        if (!handler) return;
        try {
            handler(*request);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }

    void AbortAll() {
        // The list is emptied before the loop, so a call back into the core finds no request that
        // is being aborted.
        for (const auto& request : std::exchange(m_inFlight, {})) {
            Transport().Abort(*request);
            request->m_onDone = nullptr;
        }
        for (const auto& request : std::exchange(m_failed, {})) request->m_onDone = nullptr;
    }

    IWebTransport* m_transport = nullptr;
    std::vector<PollHook> m_pollHooks;
    WebRequests::PollHookId m_nextHookId = 1;
    int m_runningHooks = 0;
    // Owning pointers: a request goes on to its end even if the caller drops its own.
    std::vector<std::shared_ptr<WebRequest>> m_inFlight;
    // Requests ended by Fail() whose handlers run in the next Poll.
    std::vector<std::shared_ptr<WebRequest>> m_failed;
};

void WebRequestCore::Poll() {
    if (!m_pollHooks.empty()) RunPollHooks();
    // Taken after the hooks, so a request failed by a hook gets its handler in this Poll, while
    // one failed by a handler waits for the next.
    std::vector<std::shared_ptr<WebRequest>> finished = std::exchange(m_failed, {});
    if (!m_inFlight.empty()) {
        std::vector<WebTransferEnd> ended;
        Transport().Poll(ended);
        for (auto& end : ended) {
            const auto found =
                std::ranges::find_if(m_inFlight, [&](const auto& r) { return r.get() == end.request; });
            // An end for a request no longer listed is dropped; the pointer is only compared, not
            // followed.
            if (found == m_inFlight.end()) continue;
            std::shared_ptr<WebRequest> request = *found;
            if (!Apply(*request, end)) continue;
            m_inFlight.erase(std::ranges::find(m_inFlight, request));
            finished.push_back(std::move(request));
        }
        // Deadlines are checked after the ends are applied, so an answer that arrives in the same
        // Poll as the expiry still counts.
        const double now = Transport().Now();
        for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
            WebRequest& request = **it;
            if (request.m_deadline <= 0.0 || now < request.m_deadline) {
                ++it;
                continue;
            }
            Transport().Abort(request);
            SetFailure(request,
                       "Operation timed out after " + std::to_string(request.m_timeoutSeconds) + " seconds");
            // Copied before the erase to keep the request alive for its handler.
            finished.push_back(*it);
            it = m_inFlight.erase(it);
        }
    }
    // Handlers run after the bookkeeping, so a handler may send or abort requests, this one too.
    for (const auto& request : finished) RunHandler(request);
}

WebRequest::WebRequest(Method method, std::string url, std::string body, std::string contentType)
    : m_method(method),
      m_url(std::move(url)),
      m_currentUrl(m_url),
      m_body(std::move(body)),
      m_contentType(std::move(contentType)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The private constructor rules out make_shared. Ownership by a shared_ptr is what lets the
    // core call shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url), {}, {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string formBody) {
    return Post(std::move(url), std::move(formBody), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    return std::shared_ptr<WebRequest>(
        new WebRequest(Method::Post, std::move(url), std::move(body), std::move(contentType)));
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    const auto sameName = [name](const std::string& other) {
        return std::ranges::equal(other, name, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    // The first match wins when a header is repeated. Lengths must agree too, so "Content" does
    // not find "Content-Type".
    for (const auto& [key, value] : m_headers) {
        if (sameName(key)) return value;
    }
    return std::nullopt;
}

void WebRequest::Send(std::function<void(const WebRequest&)> onDone) {
    auto& core = WebRequestCore::Instance();
    if (core.IsInFlight(*this)) {
        Log::Warning("Web request to " + m_url + " is already in flight; Send ignored");
        return;
    }
    // A finished request can be sent again: the previous outcome is cleared, while timeout,
    // limits, redirect rule and body stay.
    m_onDone = std::move(onDone);
    m_done = false;
    m_transportError = false;
    m_httpError = false;
    m_responseCode = 0;
    m_text.clear();
    m_error.clear();
    m_headers.clear();
    core.Send(*this);
}

void WebRequest::Abort() {
    WebRequestCore::Instance().Abort(*this);
    // Also covers a request that Poll has already moved to its finished list: when an earlier
    // handler aborts it, RunHandler finds nothing to call.
    m_onDone = nullptr;
}

void WebRequest::Fail(std::string error) { WebRequestCore::Instance().Fail(*this, std::move(error)); }

void SetWebTransport(IWebTransport* transport) { WebRequestCore::Instance().SetTransport(transport); }

IWebTransport* InstalledWebTransport() { return WebRequestCore::Instance().Installed(); }

// The previous transport is read before the new one is installed. Both this switch and the one
// back abort whatever is in flight.
ScopedWebTransport::ScopedWebTransport(IWebTransport& transport) : m_previous(InstalledWebTransport()) {
    SetWebTransport(&transport);
}

ScopedWebTransport::~ScopedWebTransport() { SetWebTransport(m_previous); }

namespace WebRequests {

void Poll() { WebRequestCore::Instance().Poll(); }

std::size_t InFlight() { return WebRequestCore::Instance().InFlight(); }

double Now() { return WebRequestCore::Instance().Transport().Now(); }

PollHookId AddPollHook(std::function<void()> hook) {
    return WebRequestCore::Instance().AddPollHook(std::move(hook));
}

void RemovePollHook(PollHookId id) { WebRequestCore::Instance().RemovePollHook(id); }

std::string EscapeValue(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        // Unsigned, so that bytes from 0x80 up give a shift result of 8 to 15 and not a negative
        // index.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            escaped.push_back(c);
        } else {
            // Two upper-case digits per byte: "/" is 0x2F and becomes "%2F", a space becomes "%20"
            // and not "+", and a UTF-8 character is escaped byte by byte.
            escaped.push_back('%');
            escaped.push_back(kDigits[byte >> 4]);
            escaped.push_back(kDigits[byte & 0x0f]);
        }
    }
    return escaped;
}

}  // namespace WebRequests

}  // namespace engine
