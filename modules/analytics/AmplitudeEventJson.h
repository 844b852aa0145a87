#pragma once
// One event in the form of the Amplitude HTTP API (v2): the JSON object a batch's "events" array
// holds, written as one line. The sender stores and sends these lines as they are.
#include <cstdint>
#include <optional>
#include <string>

#include "modules/analytics/framework/ParameterMap.h"

namespace MirelModules::Analytics {

// What every event of this client carries besides its own fields.
struct AmplitudeEventContext {
    std::optional<std::string> userId;
    std::string deviceId;
    std::int64_t sessionId = -1;  // milliseconds since the epoch of the session's start; -1: none
    std::string appVersion;
    std::string osName;
    std::string platform;
    // "ip":"$remote" lets the service place the user by the address the batch comes from; without
    // it the service is given no address to look up.
    bool sendIpAddress = true;
};

// eventProperties may be nullptr (no parameters). timeMs: milliseconds since the epoch, UTC.
// userPropertiesJson: the user properties already as a JSON object (see AppendMap).
std::string AmplitudeEventLine(const AmplitudeEventContext& context, const std::string& eventType,
                               const ParameterMap* eventProperties, const std::string& userPropertiesJson,
                               const std::string& insertId, std::int64_t timeMs);

// A purchase as the service's revenue event: price per item, quantity, and their product.
std::string AmplitudeRevenueLine(const AmplitudeEventContext& context, const std::string& productId,
                                 std::int32_t quantity, double price, const std::string& insertId,
                                 std::int64_t timeMs);

inline constexpr const char* AMPLITUDE_REVENUE_EVENT = "revenue_amount";

}  // namespace MirelModules::Analytics
