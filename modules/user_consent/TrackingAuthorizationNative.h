#pragma once
// The two functions of the app's native part on iOS that the identifier for advertisers uses,
// behind an interface so that the iOS build (and tests) can provide them. Other platforms have no
// such functions: the default stand-in throws std::logic_error from both.
#include <cstdint>
#include <memory>

namespace MirelModules::UserConsent {

class ITrackingAuthorizationNative {
public:
    using Reply = void (*)();

    virtual ~ITrackingAuthorizationNative() = default;
    // The authorization status code (IDFA::TrackingAuthorizationStatus).
    virtual std::int32_t GetTrackingAuthorizationStatusExtern() = 0;
    // Asks the system; calls reply (on any thread) once the request has finished.
    virtual void RequestTrackingAuthorizationExtern(Reply reply) = 0;
};

ITrackingAuthorizationNative& TrackingAuthorizationNative();
// nullptr goes back to the stand-in that throws.
void SetTrackingAuthorizationNative(std::shared_ptr<ITrackingAuthorizationNative> native);

}  // namespace MirelModules::UserConsent
