/*
 * Turns one finished web request into a verdict on the batch it carried. Read first sorts out
 * requests that got no answer, then parses the body once and uses it both for the log reason and
 * for the positions of bad events; the status code alone picks the kind, except for 400, where the
 * body decides between two. Nothing here throws on a malformed body: it simply yields less detail.
 */
#include "modules/analytics/internal/AmplitudeAnswer.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"
#include "modules/analytics/framework/JsonNesting.h"

namespace MirelModules::Analytics {

namespace {

using Json = nlohmann::json;

// The lists of a 400 answer that name events: {"field": [positions]} or [positions].
constexpr const char* kEventLists[] = {"events_with_invalid_fields", "events_with_missing_fields",
                                       "events_with_invalid_id_lengths", "silenced_events"};

// Walks both shapes by recursing into object values until it reaches arrays. Items that are not
// unsigned numbers, or that lie at or past batchSize, are skipped, so each collected position can
// index the batch.
void CollectPositions(const Json& list, std::size_t batchSize, std::set<std::size_t>& positions) {
    if (list.is_array()) {
        for (const Json& item : list) {
            if (item.is_number_unsigned() && item.get<std::size_t>() < batchSize)
                positions.insert(item.get<std::size_t>());
        }
    } else if (list.is_object()) {
        for (const auto& [field, items] : list.items()) CollectPositions(items, batchSize, positions);
    }
}

std::string Describe(const engine::WebRequest& request, const Json& body) {
    std::string reason = "HTTP " + std::to_string(request.ResponseCode());
    if (body.is_object()) {
        if (auto error = body.find("error"); error != body.end() && error->is_string())
            reason += ": " + engine::Log::Printable(error->get<std::string>());
    }
    return reason;
}

}  // namespace

// A value of digits only is taken as seconds, so "120" gives 120. A negative count gives none, and
// anything else must parse as a date.
std::optional<double> ParseRetryAfter(std::string_view value, engine::UtcTime now) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    long long seconds = 0;
    if (auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        error == std::errc() && end == value.data() + value.size()) {
        return seconds >= 0 ? std::optional<double>(static_cast<double>(seconds)) : std::nullopt;
    }
    // An HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT".
    std::tm parts{};
    std::istringstream text{std::string(value)};
    text.imbue(std::locale::classic());
    text >> std::get_time(&parts, "%a, %d %b %Y %H:%M:%S GMT");
    if (text.fail()) return std::nullopt;
    // timegm reads the fields as UTC, where mktime would apply the local zone. A date already past
    // gives 0 rather than a negative wait.
    const auto at = std::chrono::system_clock::from_time_t(timegm(&parts));
    return std::max(0.0, std::chrono::duration<double>(at - now).count());
}

AmplitudeAnswer AmplitudeAnswer::Read(const engine::WebRequest& request, std::size_t batchSize,
                                      engine::UtcTime now) {
    AmplitudeAnswer answer;
    if (request.IsTransportError()) {
        answer.kind = EKind::TryLater;
        answer.reason = request.Error();
        return answer;
    }
    const long code = request.ResponseCode();
    const std::string& text = request.Text();
    // With exceptions off, text that is not JSON gives a discarded value. That is not an object,
    // so the checks below pass over it.
    const Json body = JsonNesting::TooDeep(text) ? Json() : Json::parse(text, nullptr, false);
    answer.reason = Describe(request, body);
    if (auto retryAfter = request.ResponseHeader("Retry-After"))
        answer.retryAfterSeconds = ParseRetryAfter(*retryAfter, now);
    if (code >= 200 && code < 300) {
        answer.kind = EKind::Accepted;
    } else if (code == 400) {
        std::set<std::size_t> positions;
        if (body.is_object()) {
            for (const char* list : kEventLists) {
                if (auto found = body.find(list); found != body.end())
                    CollectPositions(*found, batchSize, positions);
            }
        }
        // The set has merged events named in several lists and sorted them: 4, 1 and 4 become 1,
        // 4. A 400 that names no usable position counts against the whole request.
        answer.badEvents.assign(positions.begin(), positions.end());
        answer.kind = answer.badEvents.empty() ? EKind::Refused : EKind::BadEvents;
    } else if (code == 413) {
        answer.kind = EKind::TooLarge;
    } else if (code == 408 || code == 429 || code >= 500) {
        answer.kind = EKind::TryLater;
    } else {
        answer.kind = EKind::Refused;
    }
    return answer;
}

}  // namespace MirelModules::Analytics
