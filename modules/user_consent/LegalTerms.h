#pragma once
// Whether the user accepted the terms of service and privacy policy. Not accepted until answered;
// the popup is shown only while the terms are not accepted.
#include <memory>
#include <string>

#include "modules/user_consent/AConsentArea.h"

namespace MirelModules::UserConsent {

class LegalTerms final : public AConsentArea {
public:
    // The version of the legal text when the settings name none; the store key carries the number
    // of the settings' version ("legalTextVersion"), so new terms are asked for again.
    static constexpr const char* LEGAL_TEXT_VERSION = "1";
    // The key of that default version.
    static constexpr const char* PREFS_KEY = "TOS_AND_PP_1_ACCEPTED";
    // "TOS_AND_PP_<version>_ACCEPTED".
    static std::string PrefsKeyFor(const std::string& version);

    explicit LegalTerms(std::shared_ptr<const UserConsentSettings> settings);

    std::string AnalyticsName() const override { return "consent"; }
    std::string LogName() const override { return "Legal Terms"; }
    std::string PrefsKey() const override;
    bool DefaultConsent() const override { return false; }
    // Completes at once, showing nothing, when the terms are accepted.
    engine::Task<void> ShowPopupAsync() override;
};

}  // namespace MirelModules::UserConsent
