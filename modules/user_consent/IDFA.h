#pragma once
// The identifier for advertisers (iOS). The device facts come from IosDevice, the authorization
// status and request from the app's native part (TrackingAuthorizationNative()).
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/user_consent/AAdvertisingIdentifier.h"

namespace MirelModules::UserConsent {

class IDFA final : public AAdvertisingIdentifier {
public:
    enum class TrackingAuthorizationStatus : std::int32_t {
        NOT_DETERMINED = 0,
        RESTRICTED = 1,
        DENIED = 2,
        AUTHORIZED = 3,
    };

    // Numbers separated by dots: major, minor and optional further parts.
    struct SystemVersion {
        int major = 0;
        int minor = 0;
        std::vector<int> further;
        // A missing or unreadable version reads as 0.0.
        static SystemVersion Parse(const std::optional<std::string>& text);
    };

    // From the major version 14 on, the authorization status decides; before, the device's
    // advertising-tracking flag.
    bool IsTrackingAllowed() const override;
    // Asks only while the device has no valid identifier, the system is 14.5 or later and the status
    // is NOT_DETERMINED; completes when the native reply arrives. A call while a request is running
    // waits for that same request.
    engine::Task<void> RequestTrackingAuthorizationAsync() override;

    // The system version read at the first use of the class.
    static const SystemVersion& CurrentSystemVersion();
    // Reads IosDevice's system version again (after its provider was replaced).
    static void ReloadSystemVersion();
    // Whether the system version allows asking for authorization: 14.5 or later.
    static bool PassesAuthorizationGate(const SystemVersion& version);

    // The native reply: completes the running request, if any.
    static void OnTrackingAuthorizationReply();

protected:
    engine::Task<std::string> GetInternal() override;

private:
    static TrackingAuthorizationStatus Status();
    static void FailRunningRequest(std::exception_ptr error);
};

}  // namespace MirelModules::UserConsent
