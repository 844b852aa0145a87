#pragma once
// The provider for platforms without an advertising identifier: never tracked, always INVALID.
#include "modules/user_consent/AAdvertisingIdentifier.h"

namespace MirelModules::UserConsent {

class UnsupportedAdId final : public AAdvertisingIdentifier {
public:
    bool IsTrackingAllowed() const override { return false; }
    engine::Task<void> RequestTrackingAuthorizationAsync() override {
        return engine::Task<void>::Completed();
    }

protected:
    engine::Task<std::string> GetInternal() override {
        return engine::Task<std::string>::FromResult(INVALID);
    }
};

}  // namespace MirelModules::UserConsent
