#pragma once
// Whether the user allows personalized advertising. Allowed until answered; the popup is shown on
// every call.
#include <memory>

#include "modules/user_consent/AConsentArea.h"

namespace MirelModules::UserConsent {

class PersonalizedAds final : public AConsentArea {
public:
    static constexpr const char* PREFS_KEY = "ALLOW_PERSONALIZED_ADS_1";

    explicit PersonalizedAds(std::shared_ptr<const UserConsentSettings> settings);

    std::string AnalyticsName() const override { return "personalized_ads"; }
    std::string LogName() const override { return "Personalized Ads"; }
    std::string PrefsKey() const override { return PREFS_KEY; }
    bool DefaultConsent() const override { return true; }
};

}  // namespace MirelModules::UserConsent
