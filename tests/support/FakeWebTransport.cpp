/*
 * Plays back scripted answers to web requests without any network. Start records the call, asks
 * the service function for its answer at once and queues both with the start time; nothing is
 * reported until Poll finds that the answer's time has come. Poll moves finished transfers from
 * the open list to the caller's list, in the order they were started. Abort drops a transfer,
 * which is then never reported.
 */
#include "tests/support/FakeWebTransport.h"

#include <algorithm>

#include "engine/platform/Clock.h"

namespace engine {

FakeWebAnswer FakeWebAnswer::Text(std::string text, long status) {
    FakeWebAnswer answer;
    answer.status = status;
    answer.text = std::move(text);
    return answer;
}

FakeWebAnswer FakeWebAnswer::Redirect(std::string location, long status) {
    FakeWebAnswer answer;
    answer.status = status;
    answer.location = std::move(location);
    return answer;
}

FakeWebAnswer FakeWebAnswer::Refused() {
    FakeWebAnswer answer;
    answer.kind = Kind::Unreachable;
    return answer;
}

FakeWebAnswer FakeWebAnswer::NeverAnswers() {
    FakeWebAnswer answer;
    answer.kind = Kind::Silent;
    return answer;
}

FakeWebAnswer FakeWebAnswer::ResetBeforeAnswer(double delaySeconds) {
    FakeWebAnswer answer;
    answer.kind = Kind::Reset;
    answer.delaySeconds = delaySeconds;
    return answer;
}

double FakeWebTransport::Now() const { return Clock().RealTimeSinceStartup(); }

void FakeWebTransport::Start(WebRequest& request, const std::string& url) {
    FakeWebCall call;
    call.method = request.GetMethod();
    call.url = url;
    if (auto address = WebAddress::Parse(url)) call.address = std::move(*address);
    call.body = request.Body();
    if (call.method == WebRequest::Method::Post) call.contentType = request.ContentType();
    // Recorded before the service is asked, so an address that is refused below still shows up in
    // Calls().
    m_calls.push_back(call);
    // Like libcurl, only http and https addresses are asked at all.
    FakeWebAnswer answer = call.address.scheme.empty() ? FakeWebAnswer::Refused() : m_service(call);
    m_open.push_back({&request, std::move(answer), request.Limits().maxResponseBytes, Now()});
}

void FakeWebTransport::Abort(WebRequest& request) {
    std::erase_if(m_open, [&](const Transfer& transfer) { return transfer.request == &request; });
}

void FakeWebTransport::Poll(std::vector<WebTransferEnd>& ended) {
    const double now = Now();
    // The moment a transfer is over once the given bytes have arrived: started at 10 with a delay
    // of 1 and 100 bytes at 50 per second, it ends at 10 + 1 + 2 = 13.
    auto endsAt = [](const Transfer& transfer, std::size_t bytes) {
        const auto& answer = transfer.answer;
        const double dripping =
            answer.bytesPerSecond > 0.0 ? static_cast<double>(bytes) / answer.bytesPerSecond : 0.0;
        return transfer.startedAt + answer.delaySeconds + dripping;
    };
    for (auto it = m_open.begin(); it != m_open.end();) {
        const Transfer& transfer = *it;
        const FakeWebAnswer& answer = transfer.answer;
        WebTransferEnd end;
        end.request = transfer.request;
        if (answer.kind == FakeWebAnswer::Kind::Silent) {
            ++it;
            continue;
        }
        if (answer.kind == FakeWebAnswer::Kind::Unreachable) {
            end.transportError = true;
            end.error = "Failed to connect: Connection refused";
        } else if (answer.kind == FakeWebAnswer::Kind::Reset) {
            if (now < endsAt(transfer, 0)) {
                ++it;
                continue;
            }
            end.transportError = true;
            end.error = "Recv failure: Connection reset by peer";
        } else if (answer.text.size() > transfer.maxBytes) {
            // An oversized answer fails when the limit is reached, not when the whole text would
            // have arrived: 1000 bytes at 50 per second with a limit of 100 fail after 2 seconds.
            // A text of exactly the limit is still delivered.
            if (now < endsAt(transfer, transfer.maxBytes)) {
                ++it;
                continue;
            }
            end.transportError = true;
            end.error = WebRequests::TOO_LARGE;
        } else {
            if (now < endsAt(transfer, answer.text.size())) {
                ++it;
                continue;
            }
            end.responseCode = answer.status;
            end.text = answer.text;
            end.redirectUrl = answer.location;
            end.headers = answer.headers;
        }
        ended.push_back(std::move(end));
        // The erase ends the life of what transfer and answer refer to, so end has to hold copies
        // by now.
        it = m_open.erase(it);
    }
}

}  // namespace engine
