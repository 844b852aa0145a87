// The rules every web request follows, on the in-process transport and the engine's manual clock:
// one handler call, deadlines, redirects, abort and failure. WebRequestCurlTest.cpp checks that
// the libcurl transport keeps the same contract on a real loopback service.
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"
#include "tests/support/FakeWebTransport.h"

namespace engine {
namespace {

// Drives web requests by hand against scripted answers: time moves only when a test advances the
// manual clock, and sent requests are carried along by polling. The fixture installs its clock and
// fake transport for one test. For each call, redirect targets included, the transport asks
// Answer, which picks the reply by path. A test sends a request, polls, then checks the request's
// state and the calls the transport recorded. The two tests at the end use no fixture and check
// escaping and address parsing directly.
class WebRequestRulesTest : public ::testing::Test {
protected:
    // Advances the clock in steps of `step` seconds, polling after each, until the request ends or
    // `seconds` have passed.
    void RunFor(const WebRequest& request, double seconds, double step = 0.25) {
        // This poll comes before the clock moves, so an answer without delay ends the request at
        // time zero.
        WebRequests::Poll();
        // With the default step, 10 seconds take at most 40 rounds. A quarter is exact in binary,
        // so the sum does not drift.
        for (double passed = 0.0; !request.IsDone() && passed < seconds; passed += step) {
            m_clock.Advance(step);
            WebRequests::Poll();
        }
    }

    // Paths not listed here get an empty 404, so a mistyped path in a test shows up as an HTTP
    // error.
    FakeWebAnswer Answer(const FakeWebCall& call) {
        const std::string& path = call.address.path;
        if (path == "/hello") return FakeWebAnswer::Text("hello world");
        if (path == "/missing") return FakeWebAnswer::Text("not here", 404);
        if (path == "/fail") return FakeWebAnswer::Text("{\"error\":\"boom\"}", 500);
        if (path == "/echo") return FakeWebAnswer::Text(call.body);
        if (path == "/silent") return FakeWebAnswer::NeverAnswers();
        if (path == "/refused") return FakeWebAnswer::Refused();
        if (path == "/reset") return FakeWebAnswer::ResetBeforeAnswer(1.0);
        if (path == "/busy") {
            auto busy = FakeWebAnswer::Text("{}", 429);
            busy.headers = {{"Retry-After", "7"}};
            return busy;
        }
        if (path == "/late") {
            auto late = FakeWebAnswer::Text("late");
            // Lies between the 2 and 4 second deadlines used on this path, so one request fails
            // and the other succeeds.
            late.delaySeconds = 3.0;
            return late;
        }
        if (path == "/drip") {  // 100 bytes at 2 bytes a second: 50 s
            auto drip = FakeWebAnswer::Text(std::string(100, 'd'));
            drip.bytesPerSecond = 2.0;
            return drip;
        }
        if (path == "/big") return FakeWebAnswer::Text(std::string(5000, 'b'));
        // Redirects to the address just asked, so only the redirect limit can end it.
        if (path == "/loop") return FakeWebAnswer::Redirect(call.url);
        if (path == "/to") return FakeWebAnswer::Redirect(call.address.query);
        return FakeWebAnswer::Text("", 404);
    }

    // The order of these members matters. They are destroyed in reverse, so each scope ends while
    // the clock or transport it was given still exists.
    ManualClock m_clock;
    ScopedClock m_scopedClock{m_clock};
    FakeWebTransport m_transport{[this](const FakeWebCall& call) { return Answer(call); }};
    ScopedWebTransport m_scopedTransport{m_transport};
};

TEST_F(WebRequestRulesTest, GetDeliversCodeAndTextToTheHandlerOnce) {
    auto request = WebRequest::Get("http://service.test/hello");
    int calls = 0;
    request->Send([&](const WebRequest& done) {
        ++calls;
        // The handler receives the request itself, not a copy.
        EXPECT_EQ(&done, request.get());
    });
    // Sending only puts the request in flight; even an immediate answer waits for the next poll.
    EXPECT_EQ(WebRequests::InFlight(), 1u);
    EXPECT_FALSE(request->IsDone());
    WebRequests::Poll();
    // Another poll after the end must not call the handler again.
    WebRequests::Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(WebRequests::InFlight(), 0u);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsTransportError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello world");
    EXPECT_EQ(request->Error(), "");

    auto post = WebRequest::Post("http://service.test/echo", "a=1&b=2");
    post->Send();
    WebRequests::Poll();
    EXPECT_EQ(post->Text(), "a=1&b=2");
    EXPECT_EQ(m_transport.Calls().back().method, WebRequest::Method::Post);
}

TEST_F(WebRequestRulesTest, HowARequestEnds) {
    WebRequestLimits small;
    small.maxResponseBytes = 1000;
    const struct {
        const char* path;
        int timeoutSeconds;
        bool transportError;
        long code;
        const char* text;
        const char* error;
    } cases[] = {
        {"/missing", 0, false, 404, "not here", "HTTP 404"},
        {"/fail", 0, false, 500, "{\"error\":\"boom\"}", "HTTP 500"},
        {"/refused", 4, true, 0, "", "Connection refused"},
        {"/reset", 4, true, 0, "", "Connection reset"},
        {"/silent", 4, true, 0, "", "timed out"},
        {"/late", 4, false, 200, "late", ""},
        {"/late", 2, true, 0, "", "timed out"},
        // A service that drips fails at the deadline like a silent one.
        {"/drip", 4, true, 0, "", "timed out"},
        {"/big", 0, true, 0, "", "response too large"},
    };
    // At 2 bytes a second, /drip has delivered about 8 of its 100 bytes when its 4 second deadline
    // passes, and none of them reach Text. Rows with a timeout of 0 end through their answer or
    // the size limit.
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.path) + " with a deadline of " + std::to_string(entry.timeoutSeconds));
        auto request = WebRequest::Get(std::string("http://service.test") + entry.path);
        request->SetTimeout(entry.timeoutSeconds);
        request->SetLimits(small);
        request->Send();
        // Ten seconds outlast each deadline in the table, so a request still open afterwards has
        // missed its own.
        RunFor(*request, 10.0);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->IsTransportError(), entry.transportError);
        // An HTTP error is a complete answer: it keeps its code and text and also fills Error. A
        // transport error has code 0 and no text.
        EXPECT_EQ(request->IsHttpError(), entry.code >= 400);
        EXPECT_EQ(request->ResponseCode(), entry.code);
        EXPECT_EQ(request->Text(), entry.text);
        EXPECT_NE(request->Error().find(entry.error), std::string::npos) << request->Error();
    }
}

TEST_F(WebRequestRulesTest, RedirectsStayWithTheService) {
    const std::string from = "https://service.test/to?";
    const struct {
        std::string url;
        ERedirects rule;
        bool followed;
        const char* error;
    } cases[] = {
        {from + "https://service.test/hello", ERedirects::SameOrigin, true, ""},
        {from + "https://SERVICE.test:443/hello", ERedirects::SameOrigin, true, ""},
        {from + "https://other.test/hello", ERedirects::SameOrigin, false, "refused"},
        {from + "http://service.test/hello", ERedirects::SameOrigin, false, "refused"},
        {from + "https://service.test:8443/hello", ERedirects::SameOrigin, false, "refused"},
        {from + "file:///etc/hostname", ERedirects::SameOrigin, false, "refused"},
        {from + "https://service.test/hello", ERedirects::None, false, "not followed"},
        {"https://service.test/loop", ERedirects::SameOrigin, false, "too many redirects"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.url);
        // Each row counts its own calls. After the last row they are left in place for the check
        // below the loop.
        m_transport.ClearCalls();
        auto request = WebRequest::Get(entry.url);
        request->SetRedirects(entry.rule);
        request->Send();
        RunFor(*request, 10.0);
        ASSERT_TRUE(request->IsDone());
        // Url keeps the address first asked for, whether or not a redirect was followed.
        EXPECT_EQ(request->Url(), entry.url);
        if (entry.followed) {
            EXPECT_EQ(request->Text(), "hello world");
            EXPECT_EQ(request->ResponseCode(), 200);
            // One call for /to and one for /hello. The row with SERVICE.test:443 gets here too,
            // because host case is ignored and 443 is the default port of https.
            EXPECT_EQ(m_transport.Calls().size(), 2u);
        } else {
            // Under ERedirects::None even a redirect within the same origin ends as a transport
            // error, not as an answer with a redirect code.
            EXPECT_TRUE(request->IsTransportError());
            EXPECT_NE(request->Error().find(entry.error), std::string::npos) << request->Error();
            // A refused target is never asked.
            for (const auto& call : m_transport.Calls()) EXPECT_EQ(call.address.host, "service.test");
        }
    }
    // The loop stops after the limit.
    EXPECT_EQ(m_transport.Calls().size(), static_cast<std::size_t>(WebRequest::MAX_REDIRECTS + 1));
}

TEST_F(WebRequestRulesTest, TheDeadlineCoversEveryRedirect) {
    // The redirect itself comes without delay and /late answers after 3 seconds, so the 2 second
    // deadline passes during the second call. CurrentUrl names that call's address.
    auto request = WebRequest::Get("https://service.test/to?https://service.test/late");
    request->SetTimeout(2);
    request->Send();
    RunFor(*request, 10.0);
    EXPECT_TRUE(request->IsTransportError());
    EXPECT_NE(request->Error().find("timed out"), std::string::npos);
    EXPECT_EQ(request->CurrentUrl(), "https://service.test/late");
}

TEST_F(WebRequestRulesTest, AbortedRequestNeverCallsItsHandler) {
    auto request = WebRequest::Get("http://service.test/silent");
    bool called = false;
    request->Send([&](const WebRequest&) { called = true; });
    WebRequests::Poll();
    {
        LogCapture capture;
        request->Send();  // already in flight: ignored, the first handler stays
        EXPECT_TRUE(capture.HasFragment("already in flight"));
        EXPECT_EQ(WebRequests::InFlight(), 1u);
    }
    request->Abort();
    // Abort takes effect at once: the request leaves the list and its transfer closes without
    // another poll.
    EXPECT_EQ(WebRequests::InFlight(), 0u);
    EXPECT_EQ(m_transport.Open(), 0u);
    WebRequests::Poll();
    EXPECT_FALSE(called);
    // An aborted request does not count as done, so a loop that waits for IsDone alone would not
    // end.
    EXPECT_FALSE(request->IsDone());
}

TEST_F(WebRequestRulesTest, AFailedRequestRunsItsHandlerInTheNextPoll) {
    auto request = WebRequest::Get("http://service.test/silent");
    std::string seen;
    request->Send([&](const WebRequest& done) { seen = done.Error(); });
    request->Fail("given up");
    // Fail closes the transfer immediately and leaves only the handler call for the next poll.
    EXPECT_EQ(m_transport.Open(), 0u);
    EXPECT_EQ(seen, "");  // not from inside Fail
    WebRequests::Poll();
    EXPECT_EQ(seen, "given up");
    EXPECT_TRUE(request->IsTransportError());

    // A request that was never sent is done at once and calls nothing.
    auto unsent = WebRequest::Get("http://service.test/hello");
    unsent->Fail("no runner");
    EXPECT_TRUE(unsent->IsDone());
    EXPECT_EQ(unsent->Error(), "no runner");
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

TEST_F(WebRequestRulesTest, AHandlerMaySendAgainAndARequestLivesWhileInFlight) {
    std::vector<std::string> texts;
    {
        auto request = WebRequest::Get("http://service.test/hello");
        // Neither request has an owner once its local handle goes out of scope, the inner one as
        // soon as this handler returns. Being in flight must keep them alive until their handlers
        // have run.
        request->Send([&](const WebRequest& first) {
            texts.push_back(first.Text());
            auto again = WebRequest::Post("http://service.test/echo", "x=1");
            again->Send([&](const WebRequest& second) { texts.push_back(second.Text()); });
        });
    }  // the caller keeps no handle
    // This poll delivers the first answer, whose handler sends the second request in the middle of
    // the pass. The next poll gives that one a pass of its own.
    WebRequests::Poll();
    WebRequests::Poll();
    EXPECT_EQ(texts, (std::vector<std::string>{"hello world", "x=1"}));
}

TEST_F(WebRequestRulesTest, PostsDeclareTheirContentTypeAndAnswersKeepTheirHeaders) {
    auto form = WebRequest::Post("http://service.test/echo", "a=1");
    auto json = WebRequest::Post("http://service.test/busy", "{}", "application/json");
    form->Send();
    json->Send();
    WebRequests::Poll();
    ASSERT_EQ(m_transport.Calls().size(), 2u);
    // Calls are recorded in the order of sending, form first. A post that names no type is
    // declared as a form.
    EXPECT_EQ(m_transport.Calls()[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(m_transport.Calls()[1].contentType, "application/json");
    EXPECT_EQ(json->ResponseCode(), 429);
    EXPECT_EQ(json->ResponseHeader("RETRY-after"), "7");
    EXPECT_EQ(form->ResponseHeader("Retry-After"), std::nullopt);

    // A new send forgets the headers of the last answer until its own arrives.
    json->Send();
    // Checked before any poll, so it is the send itself that clears the old headers. It also shows
    // that a finished request can be sent again.
    EXPECT_EQ(json->ResponseHeader("Retry-After"), std::nullopt);
}

TEST_F(WebRequestRulesTest, PollHooksRunBeforeTransfersAdvanceUntilRemoved) {
    std::vector<std::string> order;
    auto request = WebRequest::Get("http://service.test/hello");
    request->Send([&](const WebRequest&) { order.push_back("answer"); });
    // Declared ahead of the first hook, which captures it by reference: the id is still 0 when
    // that hook is added and holds the real value when it runs.
    WebRequests::PollHookId second = 0;
    const WebRequests::PollHookId first = WebRequests::AddPollHook([&] {
        order.push_back("first");
        // Removing a later hook from a running one stops it in this pass already.
        WebRequests::RemovePollHook(second);
    });
    second = WebRequests::AddPollHook([&] { order.push_back("second"); });
    WebRequests::Poll();
    WebRequests::RemovePollHook(first);
    WebRequests::Poll();
    // The first poll runs the first hook, skips the removed second one and then delivers the
    // answer. The second poll finds no hook and no request, so it adds nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "answer"}));
}

TEST(WebRequestEscape, PercentEncodesAllButUnreservedCharacters) {
    const struct {
        // A std::string, because the row with a zero byte needs an explicit length; a C string
        // would end at that byte. Bytes are escaped one by one, so the two-byte é becomes %C3%A9.
        std::string value;
        const char* escaped;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"/?#%", "%2F%3F%23%25"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("\0", 1), "%00"},
        {"", ""},
    };
    for (const auto& entry : cases) EXPECT_EQ(WebRequests::EscapeValue(entry.value), entry.escaped);
}

TEST(WebAddressTest, PartsAndOrigins) {
    // Scheme and host are lowered, while path and query stay as written and the fragment is
    // dropped. The query remains encoded until QueryValues splits it: y=a%20b gives "a b", and z
    // without an equals sign gives an empty value.
    const auto address = WebAddress::Parse("HTTPS://Host.Test:8443/a/b?x=1&y=a%20b&z#frag");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->scheme, "https");
    EXPECT_EQ(address->host, "host.test");
    EXPECT_EQ(address->port, 8443);
    EXPECT_EQ(address->path, "/a/b");
    EXPECT_EQ(address->query, "x=1&y=a%20b&z");
    const std::multimap<std::string, std::string> values{{"x", "1"}, {"y", "a b"}, {"z", ""}};
    EXPECT_EQ(address->QueryValues(), values);

    EXPECT_EQ(WebAddress::Parse("http://h")->path, "/");
    EXPECT_EQ(WebAddress::Parse("http://h")->port, 80);
    // Refused are schemes other than http and https, a missing host, ports that are 0, too large
    // or not numeric, and addresses that carry a user and password.
    for (const char* bad : {"ftp://h/", "file:///etc/hostname", "http://", "http://h:0/", "http://h:99999/",
                            "http://h:x/", "http://user:secret@h/", "no address"}) {
        EXPECT_FALSE(WebAddress::Parse(bad)) << bad;
    }
    // Origins compare scheme, host and port, with 80 filled in for http; path and query play no
    // part.
    EXPECT_TRUE(SameOrigin(*WebAddress::Parse("http://h/a"), *WebAddress::Parse("http://H:80/b?c")));
    EXPECT_FALSE(SameOrigin(*WebAddress::Parse("https://h/"), *WebAddress::Parse("http://h/")));
    // Valid escapes decode with either letter case. The malformed %zz and the cut-off %4 are kept
    // as they are.
    EXPECT_EQ(PercentDecode("%41%2f%zz%4"), "A/%zz%4");
}

}  // namespace
}  // namespace engine
