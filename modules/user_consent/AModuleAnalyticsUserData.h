#pragma once
// The base of a module tracker's record: nothing to fill in when new, and always usable.
#include "modules/analytics/framework/AUserData.h"

namespace MirelModules::UserConsent {

class AModuleAnalyticsUserData : public Analytics::AUserData {
public:
    void InitializeUserData() override {}
    bool IsValid() const override { return true; }
};

}  // namespace MirelModules::UserConsent
