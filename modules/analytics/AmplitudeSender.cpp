/*
 * Runs a small state machine that moves stored event lines to the endpoint. Add and Flush only
 * touch the outbox and a few flags; Step, hooked into the web requests' poll, writes the outbox
 * and, with no request in flight and no backoff running, lets IsDue decide, NextBatchSize cut and
 * Send post. OnAnswer turns the answer into outbox removals and into m_sendNow or m_retryAt, which
 * the next Step reads. Sent events stay in the outbox until then and are known only by position,
 * so StillHeld must translate each position before it is used.
 */
#include "modules/analytics/AmplitudeSender.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/TextForm.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/AmplitudeAnswer.h"
#include "modules/analytics/internal/JsonText.h"

namespace MirelModules::Analytics {

namespace {

// Marks a sent event that has left the outbox; no real index reaches the largest size_t.
constexpr std::size_t kGone = std::numeric_limits<std::size_t>::max();

// Rounds to tenths: 1.26 becomes 12.6, then 13, then 1.3.
std::string Seconds(double seconds) { return engine::TextForm::Of(std::round(seconds * 10.0) / 10.0) + " s"; }

// The event's name for a log line.
std::string EventType(const std::string& line) {
    // With exceptions switched off, a malformed line parses to a discarded value, which is no
    // object, so the answer is "?" rather than a throw in the middle of a log line.
    const auto parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_object()) {
        if (auto type = parsed.find("event_type"); type != parsed.end() && type->is_string())
            return type->get<std::string>();
    }
    return "?";
}

}  // namespace

// The batch limit is at least 1: with 0, IsDue would hold for any outbox and NextBatchSize could
// not take an event.
AmplitudeSender::AmplitudeSender(std::string url, std::string apiKey, AmplitudeSenderOptions options)
    : m_url(std::move(url)),
      m_apiKey(std::move(apiKey)),
      m_options(options),
      m_outbox(options.maxStoredEvents),
      m_batchLimit(std::max<std::size_t>(options.maxBatchEvents, 1)),
      m_jitter(std::random_device{}()) {
    m_outbox.Load();
    // What an earlier run left goes at once.
    m_sendNow = m_outbox.Count() > 0;
    // The hook holds a bare this, so the destructor has to remove it. It is added after Load, so
    // the first Step finds the stored events.
    m_hook = engine::WebRequests::AddPollHook([this] { Step(); });
}

AmplitudeSender::~AmplitudeSender() {
    // The hook goes first, so that no Step can start a new batch on an object being torn down.
    engine::WebRequests::RemovePollHook(m_hook);
    // A batch in flight stays in the outbox and is sent again by the next run.
    if (m_request) m_request->Abort();
    m_outbox.Persist();
}

void AmplitudeSender::Add(std::string line) {
    // Only the first waiting event starts the clock. With an interval of 5 s, events at 0 s and 4
    // s both fall due at 5 s.
    if (!m_waitingSince) m_waitingSince = engine::WebRequests::Now();
    if (m_request) ++m_addedDuringFlight;
    m_outbox.Append(std::move(line));
}

// Sends nothing itself: the flag is read by the next Step, which still respects a request in
// flight and a running backoff.
void AmplitudeSender::Flush() {
    m_outbox.Persist();
    if (m_outbox.Count() > 0) m_sendNow = true;
}

// Resets the timers and the failure count with the events, so the next Add starts afresh. A batch
// limit lowered by the service is kept.
void AmplitudeSender::DropPending() {
    if (m_request) {
        m_request->Abort();
        m_request.reset();
    }
    m_outbox.Clear();
    m_sendNow = false;
    m_waitingSince.reset();
    m_retryAt = 0.0;
    m_failures = 0;
}

void AmplitudeSender::Step() {
    m_outbox.Persist();
    if (m_request) return;
    const double now = engine::WebRequests::Now();
    // A passed m_retryAt is not cleared here. IsDue takes any value above zero as due, and an
    // accepted batch sets it back to zero.
    if (m_retryAt > 0.0 && now < m_retryAt) return;
    // Also ends the m_sendNow left behind when a refusal removed the last events.
    if (m_outbox.Count() == 0) {
        m_sendNow = false;
        m_waitingSince.reset();
        return;
    }
    if (IsDue(now)) Send(NextBatchSize());
}

bool AmplitudeSender::IsDue(double now) {
    if (m_sendNow || m_retryAt > 0.0 || m_outbox.Count() >= m_batchLimit) return true;
    if (m_waitingSince && now - *m_waitingSince >= m_options.flushIntervalSeconds) return true;
    // Full by bytes before full by count (counted, not read: the waiting events may not be in memory).
    return m_outbox.Bytes() + 32 + m_apiKey.size() > m_options.maxBatchBytes;
}

std::size_t AmplitudeSender::NextBatchSize() {
    const auto oldest = m_outbox.Oldest(m_batchLimit);
    std::size_t bytes = 32 + m_apiKey.size();
    std::size_t count = 0;
    for (; count < oldest.size(); ++count) {
        bytes += oldest[count]->size() + 1;
        // The first event is taken whatever its size, or an oversized one would block the queue
        // for good. With a 32-byte key, the default limit of 524288 and lines of 200000 bytes, the
        // sum runs 200065, 400066, 600067, so two go.
        if (count > 0 && bytes > m_options.maxBatchBytes) break;
    }
    return count;
}

void AmplitudeSender::Send(std::size_t count) {
    const auto oldest = m_outbox.Oldest(count);
    // Oldest may return fewer than asked; m_sentCount must match what the body really carries.
    count = oldest.size();
    std::string body;
    std::size_t size = 32 + m_apiKey.size();
    for (const std::string* line : oldest) size += line->size() + 1;
    body.reserve(size);
    body.append("{\"api_key\":");
    JsonText::AppendString(body, m_apiKey);
    body.append(",\"events\":[");
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) body.push_back(',');
        // Lines go in unescaped, so each must already be a complete JSON value; only the key is
        // escaped here.
        body.append(*oldest[i]);
    }
    body.append("]}");

    m_sentCount = count;
    // The drop count at this moment is the base from which StillHeld works out how far the batch
    // has moved.
    m_droppedAtSend = m_outbox.DroppedOldest();
    m_addedDuringFlight = 0;
    m_sendNow = false;
    m_waitingSince.reset();
    m_request = engine::WebRequest::Post(m_url, std::move(body), "application/json");
    m_request->SetTimeout(m_options.requestTimeoutSeconds);
    m_request->Send([this](const engine::WebRequest& request) { OnAnswer(request); });
}

// Drops take the oldest first, so each one shifts the batch down by one. With 10 drops at sending
// and 13 now, position 2 is gone and position 5 is now 2.
std::size_t AmplitudeSender::StillHeld(std::size_t position) const {
    const std::uint64_t dropped = m_outbox.DroppedOldest() - m_droppedAtSend;
    return position < dropped ? kGone : position - static_cast<std::size_t>(dropped);
}

void AmplitudeSender::OnAnswer(const engine::WebRequest& request) {
    // The request stays alive for this call: the web requests hold it while its handler runs.
    m_request.reset();
    const AmplitudeAnswer answer = AmplitudeAnswer::Read(request, m_sentCount, engine::Clock().UtcNow());
    // What waited when the batch left, sent events included: 130 held with 10 added in flight
    // gives 120. The min keeps the unsigned difference from wrapping when drops leave fewer events
    // than were added.
    const std::size_t waitingBefore = m_outbox.Count() - std::min(m_outbox.Count(), m_addedDuringFlight);
    switch (answer.kind) {
        case AmplitudeAnswer::EKind::Accepted: {
            // The position just past the batch equals the number of its events still at the front.
            // Of 100 sent with 30 dropped since, 70 are removed; removing 100 would take 30 that
            // were never sent.
            const std::size_t first = StillHeld(m_sentCount);
            const std::size_t held = first == kGone ? 0 : std::min(first, m_sentCount);
            m_outbox.RemoveOldest(held);
            if (m_failures > 0 || m_refusalReported) {
                AnalyticsDebug::Log("Amplitude events are accepted again, after " +
                                    std::to_string(m_failures) + " failed attempts");
            }
            m_failures = 0;
            m_retryAt = 0.0;
            m_refusalReported = false;
            // The rest of a backlog follows at once; what came during the flight waits its interval.
            m_sendNow = waitingBefore > held;
            if (m_addedDuringFlight > 0 && !m_waitingSince) m_waitingSince = engine::WebRequests::Now();
            break;
        }
        case AmplitudeAnswer::EKind::BadEvents: {
            std::vector<std::size_t> positions;
            std::string names;
            const auto oldest = m_outbox.Oldest(m_sentCount);
            for (const std::size_t sent : answer.badEvents) {
                const std::size_t now = StillHeld(sent);
                if (now == kGone || now >= oldest.size()) continue;
                positions.push_back(now);
                // The names are read before RemoveAt, while the pointers from Oldest still match
                // these positions.
                names += (names.empty() ? "" : ", ") + EventType(*oldest[now]);
            }
            AnalyticsDebug::LogError("The analytics service refused " + std::to_string(positions.size()) +
                                     " Amplitude events as invalid (" + answer.reason +
                                     "); they are dropped: " + names);
            m_outbox.RemoveAt(positions);
            m_sendNow = true;
            break;
        }
        case AmplitudeAnswer::EKind::TooLarge:
            if (m_sentCount > 1) {
                // Halves what was sent, not the limit: a batch cut by bytes may be far below it.
                // At a limit of 100 with 40 sent, the new limit is 20, whereas 50 would let the
                // same 40 go again.
                m_batchLimit = std::max<std::size_t>(1, m_sentCount / 2);
                AnalyticsDebug::Log("The analytics service found a batch of " + std::to_string(m_sentCount) +
                                    " Amplitude events too large; batches of at most " +
                                    std::to_string(m_batchLimit) + " from now on");
            } else if (const std::size_t now = StillHeld(0); now != kGone) {
                AnalyticsDebug::LogError(
                    "An Amplitude event is too large for the analytics service and is dropped: " +
                    EventType(*m_outbox.Oldest(now + 1).at(now)));
                m_outbox.RemoveAt({now});
            }
            m_sendNow = true;
            break;
        case AmplitudeAnswer::EKind::TryLater:
            TryLater(answer.reason, answer.retryAfterSeconds, false);
            break;
        case AmplitudeAnswer::EKind::Refused:
            TryLater(answer.reason, answer.retryAfterSeconds, true);
            break;
    }
}

void AmplitudeSender::TryLater(const std::string& reason, std::optional<double> retryAfter, bool refused) {
    ++m_failures;
    // By default the failures in a row give 1, 2, 4 and so on up to 32 s, and from the seventh on
    // 60 s, since 64 is cut. A refusal starts at the longest wait.
    const double backoff =
        refused ? m_options.maxRetrySeconds
                : std::min(m_options.maxRetrySeconds,
                           m_options.firstRetrySeconds * std::pow(2.0, std::min(m_failures - 1, 30)));
    // Between half and all of the backoff: clients that failed together do not come back together.
    double delay = backoff * std::uniform_real_distribution<double>(0.5, 1.0)(m_jitter);
    // Retry-After can only lengthen the delay: 120 s beats a backoff of 4 s, and 7200 s is taken
    // as 3600 by default.
    if (retryAfter) delay = std::max(delay, std::min(*retryAfter, m_options.maxRetryAfterSeconds));
    m_retryAt = engine::WebRequests::Now() + delay;
    m_sendNow = true;
    const std::string waiting = std::to_string(m_outbox.Count()) + " wait";
    if (refused) {
        // Logged once; an accepted batch clears the flag, so a later refusal is reported again.
        if (!std::exchange(m_refusalReported, true)) {
            AnalyticsDebug::LogError("The analytics service refuses Amplitude events (" + reason + "); " +
                                     waiting + " and are offered again every " +
                                     Seconds(m_options.maxRetrySeconds) + " or so until it accepts them");
        }
    } else if (m_failures == 1) {
        AnalyticsDebug::LogWarning("Amplitude events not sent (" + reason + "); " + waiting +
                                   ", trying again in " + Seconds(delay));
    } else {
        AnalyticsDebug::Log("Amplitude events still not sent (" + reason + ", attempt " +
                            std::to_string(m_failures) + "); trying again in " + Seconds(delay));
    }
}

}  // namespace MirelModules::Analytics
