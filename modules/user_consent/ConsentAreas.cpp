/*
 * Ties the two consent areas to their popup templates in the settings, and gives the legal terms a
 * key per text version and a flow that skips the popup once they are accepted.
 */
#include <stdexcept>

#include "modules/user_consent/LegalTerms.h"
#include "modules/user_consent/PersonalizedAds.h"
#include "modules/user_consent/UserConsentSettings.h"

namespace MirelModules::UserConsent {

namespace {

const UserConsentSettings& Require(const std::shared_ptr<const UserConsentSettings>& settings) {
    if (!settings) throw std::invalid_argument("A consent area needs the user consent settings.");
    return *settings;
}

}  // namespace

// The base's arguments are evaluated before its own null check runs, so Require must test the
// settings first.
LegalTerms::LegalTerms(std::shared_ptr<const UserConsentSettings> settings)
    : AConsentArea(settings, {Require(settings).LegalTermsPopup(), "m_legalTermsPopup",
                              Require(settings).LegalTermsPopupName()}) {}

// Version "3" gives "TOS_AND_PP_3_ACCEPTED", so an answer stored for one version does not count
// for another.
std::string LegalTerms::PrefsKeyFor(const std::string& version) {
    return "TOS_AND_PP_" + version + "_ACCEPTED";
}

std::string LegalTerms::PrefsKey() const { return PrefsKeyFor(Settings().legalTextVersion); }

engine::Task<void> LegalTerms::ShowPopupAsync() {
    // A skipped popup also logs and reports nothing and raises neither event.
    if (Consent()) return engine::Task<void>::Completed();
    return AConsentArea::ShowPopupAsync();
}

PersonalizedAds::PersonalizedAds(std::shared_ptr<const UserConsentSettings> settings)
    : AConsentArea(settings, {Require(settings).PersonalizedAdsPopup(), "m_personalizedAdsPopup",
                              Require(settings).PersonalizedAdsPopupName()}) {}

}  // namespace MirelModules::UserConsent
