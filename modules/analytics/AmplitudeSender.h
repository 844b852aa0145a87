#pragma once
// Delivers Amplitude events to an HTTP API (v2) endpoint: at least once, in order, in batches.
//
// Events wait in the persisted outbox (AmplitudeOutbox) until the service has accepted the batch
// that carries them; a restart resumes what was not accepted. One batch is in flight at a time. A
// batch goes when it is full (by count or by bytes), when its oldest event has waited the flush
// interval, at Flush(), or at once for a backlog. Answers:
//   - accepted: the batch leaves the outbox;
//   - 400 naming events: those are dropped (one log line) and the rest go again at once;
//   - 413: the batch is halved (for the rest of the run); a single event too large is dropped;
//   - 429, 5xx, time-outs, resets, no connection: the same events later, after an exponential
//     backoff with jitter, and not before Retry-After;
//   - any other refusal (a wrong key or address): later, at the longest backoff, logged once.
// The sender is stepped once a frame by the web requests' poll; a step writes what changed in the
// outbox and starts at most one batch, so its share of a frame stays small however long the
// backlog. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/platform/WebRequest.h"
#include "modules/analytics/AmplitudeOutbox.h"

namespace MirelModules::Analytics {

struct AmplitudeSenderOptions {
    std::size_t maxBatchEvents = 100;
    std::size_t maxBatchBytes = 512 * 1024;
    double flushIntervalSeconds = 5.0;
    std::size_t maxStoredEvents = 10000;
    double firstRetrySeconds = 1.0;
    double maxRetrySeconds = 60.0;
    // A Retry-After longer than this is taken as this.
    double maxRetryAfterSeconds = 3600.0;
    int requestTimeoutSeconds = 30;
};

class AmplitudeSender {
public:
    // url: the HTTP API endpoint (checked by the caller); apiKey goes in every batch, never in a log.
    AmplitudeSender(std::string url, std::string apiKey, AmplitudeSenderOptions options = {});
    ~AmplitudeSender();
    AmplitudeSender(const AmplitudeSender&) = delete;
    AmplitudeSender& operator=(const AmplitudeSender&) = delete;

    // One event line (AmplitudeEventJson.h); it is written to the store with the next step.
    void Add(std::string line);
    // Sends what waits as soon as the service may be asked, without waiting for the interval; the
    // outbox is written at once (the app may be about to end).
    void Flush();
    // Forgets every event not yet accepted, stored ones too; a batch in flight is given up.
    void DropPending();
    // The frame's share: called by the web requests' poll.
    void Step();

    std::size_t Pending() const { return m_outbox.Count(); }
    bool InFlight() const { return m_request != nullptr; }
    // The engine clock seconds (WebRequests::Now) before which nothing is sent again; 0 when not
    // backing off.
    double RetryAt() const { return m_retryAt; }
    std::size_t BatchLimit() const { return m_batchLimit; }
    const AmplitudeSenderOptions& Options() const { return m_options; }

private:
    bool IsDue(double now);
    // How many of the oldest events the next batch takes.
    std::size_t NextBatchSize();
    void Send(std::size_t count);
    void OnAnswer(const engine::WebRequest& request);
    void TryLater(const std::string& reason, std::optional<double> retryAfter, bool refused);
    // The positions of the sent batch as they are now (drops for the outbox's limit move them).
    std::size_t StillHeld(std::size_t position) const;

    std::string m_url;
    std::string m_apiKey;
    AmplitudeSenderOptions m_options;
    AmplitudeOutbox m_outbox;
    std::size_t m_batchLimit;
    std::shared_ptr<engine::WebRequest> m_request;
    std::size_t m_sentCount = 0;
    std::uint64_t m_droppedAtSend = 0;
    std::size_t m_addedDuringFlight = 0;
    // When the oldest event not yet in a batch began to wait (WebRequests::Now); none when none.
    std::optional<double> m_waitingSince;
    bool m_sendNow = false;  // a backlog, a flush, or what is left of a batch
    int m_failures = 0;      // in a row
    double m_retryAt = 0.0;
    bool m_refusalReported = false;
    std::mt19937_64 m_jitter;
    engine::WebRequests::PollHookId m_hook = 0;
};

}  // namespace MirelModules::Analytics
