/*
 * Writes the current consent answer and the module version into the caller's map, overwriting
 * these two keys if present.
 */
#include "modules/user_consent/UserConsentUserData.h"

#include "modules/user_consent/PersonalizedAds.h"
#include "modules/user_consent/UserConsentModule.h"

namespace MirelModules::UserConsent {

void UserConsentUserData::Populate(Analytics::ParameterMap& dictionary) const {
    // Takes the module's set-up lock, so this must not run from within the set-up.
    dictionary["ads_personalized"] = UserConsentModule::PersonalizedAds().Consent();
    dictionary["user_consent_module_version"] = std::string(UserConsentModule::VERSION);
}

}  // namespace MirelModules::UserConsent
