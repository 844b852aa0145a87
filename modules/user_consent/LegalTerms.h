#pragma once
// Whether the user accepted the terms of service and privacy policy. Not accepted until answered;
// the popup is shown only while the terms are not accepted.
#include <memory>

#include "modules/user_consent/AConsentArea.h"

namespace MirelModules::UserConsent {

class LegalTerms final : public AConsentArea {
public:
    // The version of the legal text; the store key carries the same number.
    static constexpr const char* LEGAL_TEXT_VERSION = "1";
    static constexpr const char* PREFS_KEY = "TOS_AND_PP_1_ACCEPTED";

    explicit LegalTerms(std::shared_ptr<const UserConsentSettings> settings);

    std::string AnalyticsName() const override { return "consent"; }
    std::string LogName() const override { return "Legal Terms"; }
    std::string PrefsKey() const override { return PREFS_KEY; }
    bool DefaultConsent() const override { return false; }
    // Completes at once, showing nothing, when the terms are accepted.
    engine::Task<void> ShowPopupAsync() override;
};

}  // namespace MirelModules::UserConsent
