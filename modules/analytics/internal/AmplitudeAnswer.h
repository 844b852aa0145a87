#pragma once
// What the service's answer to a batch means for the events in it, read as the Amplitude HTTP API
// (v2) answers: 200 accepted; 400 naming invalid events (only those are at fault); 413 too large;
// 429 and 5xx busy (come back later, after Retry-After when it is given).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Clock.h"

namespace engine {
class WebRequest;
}

namespace MirelModules::Analytics {

struct AmplitudeAnswer {
    enum class EKind {
        Accepted,   // the batch has arrived
        BadEvents,  // these events will never be accepted; the others may be sent again
        TooLarge,   // the batch must be smaller
        TryLater,   // no answer, or the service is busy: the same batch later
        Refused,    // the request itself is refused (key, address): later, and it needs a person
    };
    EKind kind = EKind::TryLater;
    std::vector<std::size_t> badEvents;  // ascending positions in the batch
    std::string reason;                  // for the log: what went wrong
    std::optional<double> retryAfterSeconds;

    // batchSize bounds the positions a 400 may name; now reads a Retry-After given as a date.
    static AmplitudeAnswer Read(const engine::WebRequest& request, std::size_t batchSize,
                                engine::UtcTime now);
};

// Retry-After as seconds from now: delta seconds or an HTTP date; none when it is neither.
std::optional<double> ParseRetryAfter(std::string_view value, engine::UtcTime now);

}  // namespace MirelModules::Analytics
