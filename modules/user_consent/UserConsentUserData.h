#pragma once
// The consent tracker's record. It stores nothing of its own: the properties it adds are read live.
#include "modules/user_consent/AModuleAnalyticsUserData.h"

namespace MirelModules::UserConsent {

class UserConsentUserData final : public AModuleAnalyticsUserData {
public:
    // "ads_personalized": the personalized ads answer at the time of the call (may set the consent
    // module up); "user_consent_module_version": the module's version.
    void Populate(Analytics::ParameterMap& dictionary) const override;
};

}  // namespace MirelModules::UserConsent
