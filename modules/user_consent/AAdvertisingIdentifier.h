#pragma once
// The platform's advertising identifier. GetAsync() answers the identifier cached in the preferences
// store once a valid one has been obtained, and asks the platform (GetInternal) otherwise; whatever
// the platform answers is cached, valid or not, so an invalid answer is asked for again next time.
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/Task.h"

namespace MirelModules::UserConsent {

class AAdvertisingIdentifier {
public:
    // The all-zero identifier: stands for "no identifier".
    static constexpr const char* INVALID = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* PREFS_KEY = "CACHED ADVERTISING IDENTIFIER";

    AAdvertisingIdentifier() = default;
    AAdvertisingIdentifier(const AAdvertisingIdentifier&) = delete;
    AAdvertisingIdentifier& operator=(const AAdvertisingIdentifier&) = delete;
    virtual ~AAdvertisingIdentifier() = default;

    // Completes with the identifier text. A failure of the platform call completes it with that failure.
    engine::Task<std::string> GetAsync();

    // Whether the user allows tracking; asked afresh on every read.
    virtual bool IsTrackingAllowed() const = 0;
    // Asks the system for tracking authorization where the platform has such a thing.
    virtual engine::Task<void> RequestTrackingAuthorizationAsync() = 0;

    // Present, not blank and not INVALID.
    static bool IsValid(std::optional<std::string_view> value);

protected:
    // The identifier as the platform gives it, or INVALID.
    virtual engine::Task<std::string> GetInternal() = 0;
};

}  // namespace MirelModules::UserConsent
