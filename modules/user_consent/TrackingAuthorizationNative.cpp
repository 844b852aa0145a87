#include "modules/user_consent/TrackingAuthorizationNative.h"

#include <stdexcept>
#include <utility>

namespace MirelModules::UserConsent {

namespace {

// A system version that reads as 0.0 keeps IDFA away from both functions, so these errors appear
// only with a version of 14 or later and no native part installed.
class MissingNative final : public ITrackingAuthorizationNative {
public:
    std::int32_t GetTrackingAuthorizationStatusExtern() override {
        throw std::logic_error(
            "GetTrackingAuthorizationStatusExtern exists only in the app's native part on iOS.");
    }
    void RequestTrackingAuthorizationExtern(Reply) override {
        throw std::logic_error(
            "RequestTrackingAuthorizationExtern exists only in the app's native part on iOS.");
    }
};

std::shared_ptr<ITrackingAuthorizationNative>& InstalledNative() {
    static std::shared_ptr<ITrackingAuthorizationNative> native = std::make_shared<MissingNative>();
    return native;
}

}  // namespace

ITrackingAuthorizationNative& TrackingAuthorizationNative() { return *InstalledNative(); }

void SetTrackingAuthorizationNative(std::shared_ptr<ITrackingAuthorizationNative> native) {
    InstalledNative() = native ? std::move(native) : std::make_shared<MissingNative>();
}

}  // namespace MirelModules::UserConsent
