#pragma once
// The Google advertising id (the provider of the Android build, and of this desktop build, whose
// platform request answers that it has no identifier).
#include <optional>
#include <string>

#include "modules/user_consent/AAdvertisingIdentifier.h"

namespace MirelModules::UserConsent {

class GAID final : public AAdvertisingIdentifier {
public:
    bool IsTrackingAllowed() const override { return true; }
    engine::Task<void> RequestTrackingAuthorizationAsync() override {
        return engine::Task<void>::Completed();
    }

protected:
    // Asks PlatformAdvertisingIdRequest(). Limited ad tracking, a missing identifier or an error give
    // INVALID; only a non-empty error text is logged.
    engine::Task<std::string> GetInternal() override;
};

}  // namespace MirelModules::UserConsent
