#pragma once
// The consent module's settings asset, read from the built-in resource "User Consent/Settings": a
// JSON object whose template fields name templates known to UserConsentTemplates:
//
//   { "m_canvas": "UserConsentCanvas", "m_legalTermsPopup": "LegalTermsPopup",
//     "m_personalizedAdsPopup": "PersonalizedAdsPopup", "m_tracker": "UserConsentTracker",
//     "forceLegalTermsPopup": false,
//     "termsOfServiceUrl": "https://...", "privacyPolicyUrl": "https://..." }
//
// A template field that is missing, null or names no known template leaves that template empty;
// showing a popup with it then fails with an error that names the field. "m_tracker" may be left
// out (the consent tracker asset is meant).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Template.h"
#include "modules/user_consent/UserConsentTracker.h"

namespace MirelModules::UserConsent {

class UserConsentSettings {
public:
    static constexpr const char* PATH_IN_RESOURCES = "User Consent";
    static constexpr const char* ASSET_NAME = "Settings";
    static constexpr const char* MODULE_NAME = "User Consent";
    static constexpr const char* MENU_PATH = "Mirel/User Consent/Setup";

    // "User Consent/Settings".
    static std::string ResourcePath();
    // The settings from the built-in resources; nullptr when there is no such resource. A resource
    // that is not a settings object throws std::runtime_error.
    static std::shared_ptr<UserConsentSettings> Load();
    // Reads a settings object (std::runtime_error when the text is not one).
    static std::shared_ptr<UserConsentSettings> FromJson(std::string_view text);

    const engine::Template& Canvas() const { return m_canvas; }
    const engine::Template& LegalTermsPopup() const { return m_legalTermsPopup; }
    const engine::Template& PersonalizedAdsPopup() const { return m_personalizedAdsPopup; }
    // The consent tracker; never nullptr in settings made by FromJson.
    const std::shared_ptr<UserConsentTracker>& Tracker() const { return m_tracker; }

    // The template names as written in the settings (for messages).
    const std::string& CanvasName() const { return m_canvasName; }
    const std::string& LegalTermsPopupName() const { return m_legalTermsPopupName; }
    const std::string& PersonalizedAdsPopupName() const { return m_personalizedAdsPopupName; }

    // Kept in the asset; nothing depends on it.
    bool forceLegalTermsPopup = false;
    // The version of the legal texts the player accepts ("legalTextVersion", letters, digits, '.'
    // and '-'); the legal terms' store key carries it, so a new version is asked for anew.
    std::string legalTextVersion = LegalTermsDefaultVersion();
    // The texts the legal-terms popup asks the player to accept, linked from it; empty: no link.
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;

private:
    static std::string LegalTermsDefaultVersion();

    engine::Template m_canvas;
    engine::Template m_legalTermsPopup;
    engine::Template m_personalizedAdsPopup;
    std::shared_ptr<UserConsentTracker> m_tracker;
    std::string m_canvasName;
    std::string m_legalTermsPopupName;
    std::string m_personalizedAdsPopupName;
};

}  // namespace MirelModules::UserConsent
