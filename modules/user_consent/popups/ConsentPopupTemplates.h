#pragma once
// The module's own canvas and popup templates, found by name.
#include <optional>
#include <string_view>

#include "engine/core/Template.h"

namespace MirelModules::UserConsent {

inline constexpr std::string_view USER_CONSENT_CANVAS_TEMPLATE = "UserConsentCanvas";
inline constexpr std::string_view LEGAL_TERMS_POPUP_TEMPLATE = "LegalTermsPopup";
inline constexpr std::string_view PERSONALIZED_ADS_POPUP_TEMPLATE = "PersonalizedAdsPopup";

// nullopt for any other name.
std::optional<engine::Template> BuiltInConsentTemplate(std::string_view name);

// Makes the templates above the consent module's built-in ones (UserConsentTemplates::SetBuiltIns).
// Called once at start-up, before the consent module's first use.
void UseBuiltInConsentPopups();

}  // namespace MirelModules::UserConsent
