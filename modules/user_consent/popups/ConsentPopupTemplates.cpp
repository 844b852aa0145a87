/*
 * Turns a template name into a template that builds the matching consent canvas or popup.
 * BuiltInConsentTemplate picks the builder by name, and UseBuiltInConsentPopups hands that lookup
 * to UserConsentTemplates. A popup's texts are fetched inside its builder, not when the template
 * is looked up, so the legal terms carry the addresses the settings hold at that moment.
 */
#include "modules/user_consent/popups/ConsentPopupTemplates.h"

#include <string>

#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentTemplates.h"
#include "modules/user_consent/popups/ConsentPopup.h"

namespace MirelModules::UserConsent {

namespace {

// The links' addresses are the consent settings' (read when the popup is made).
ConsentPopupContent LegalTermsContent() {
    const UserConsentSettings& settings = UserConsentModule::Settings();
    return {
        "Terms of Service",
        {"To play, please read and accept", "our Terms of Service and", "Privacy Policy."},
        {{"Terms of Service", settings.termsOfServiceUrl}, {"Privacy Policy", settings.privacyPolicyUrl}},
        {{"Accept", EConsent::ACCEPT}, {"Decline", EConsent::DENY}, {"Later", EConsent::CANCEL}},
    };
}

const ConsentPopupContent& PersonalizedAdsContent() {
    // Nothing here depends on the settings, so one copy is made on the first call and shared by
    // later ones. The empty third entry is the list of links: this popup gets no link row.
    static const ConsentPopupContent content{
        "Personalized Ads",
        {"May we show you ads that match", "your interests?"},
        {},
        {{"Allow", EConsent::ACCEPT}, {"Don't allow", EConsent::DENY}, {"Not now", EConsent::CANCEL}},
    };
    return content;
}

}  // namespace

std::optional<engine::Template> BuiltInConsentTemplate(std::string_view name) {
    if (name == USER_CONSENT_CANVAS_TEMPLATE) {
        return engine::Template(std::string(name),
                                [](engine::SceneObject& root) { BuildConsentCanvas(root); });
    }
    if (name == LEGAL_TERMS_POPUP_TEMPLATE) {
        return engine::Template(std::string(name), [](engine::SceneObject& root) {
            BuildConsentPopup(root, LegalTermsContent());
        });
    }
    if (name == PERSONALIZED_ADS_POPUP_TEMPLATE) {
        return engine::Template(std::string(name), [](engine::SceneObject& root) {
            BuildConsentPopup(root, PersonalizedAdsContent());
        });
    }
    return std::nullopt;
}

void UseBuiltInConsentPopups() { UserConsentTemplates::SetBuiltIns(BuiltInConsentTemplate); }

}  // namespace MirelModules::UserConsent
