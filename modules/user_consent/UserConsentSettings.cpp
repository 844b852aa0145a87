/*
 * Turns the settings JSON into a UserConsentSettings object with its templates and tracker already
 * looked up. Load fetches the resource text and FromJson checks and reads it, field by field. A
 * missing or null field falls back to an empty text or a default, while a value of the wrong kind
 * ends the load through Fail. Templates are resolved here once, so they must be registered
 * beforehand.
 */
#include "modules/user_consent/UserConsentSettings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/Resources.h"
#include "modules/analytics/framework/JsonNesting.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/LegalTerms.h"
#include "modules/user_consent/UserConsentTemplates.h"

namespace MirelModules::UserConsent {

namespace {

using Json = nlohmann::json;

// Puts the resource path in front of the reason, also when FromJson was given text from elsewhere.
[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error("The user consent settings \"" + UserConsentSettings::ResourcePath() +
                             "\" cannot be read: " + reason);
}

// The text of a name field; empty when it is missing or null.
std::string NameField(const Json& object, const char* field) {
    auto it = object.find(field);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) Fail(std::string("\"") + field + "\" must be a text");
    return it->get<std::string>();
}

// An unknown name is no error at this point: it gives an empty template, and the name kept in the
// settings lets a later message say which one was meant.
engine::Template ResolveTemplate(const std::string& name) {
    if (name.empty()) return {};
    return UserConsentTemplates::Find(name).value_or(engine::Template());
}

std::shared_ptr<UserConsentTracker> ResolveTracker(const std::string& assetName) {
    // The standard tracker is registered on demand, but not over an existing registration, so one
    // made by the app at start-up stays in place.
    if (assetName == UserConsentTracker::ASSET_NAME &&
        !Analytics::TrackerRegistry::IsRegistered(UserConsentTracker::ASSET_NAME)) {
        UserConsentTracker::Register();
    }
    // A registered tracker of another type becomes null in this cast and fails the load, which is
    // why settings from FromJson always hold a consent tracker.
    auto tracker = std::dynamic_pointer_cast<UserConsentTracker>(Analytics::TrackerRegistry::Get(assetName));
    if (!tracker) Fail("\"m_tracker\" names no consent tracker (\"" + assetName + "\")");
    return tracker;
}

}  // namespace

// Defined here so that the header can use the default version without including LegalTerms.h.
std::string UserConsentSettings::LegalTermsDefaultVersion() { return LegalTerms::LEGAL_TEXT_VERSION; }

std::string UserConsentSettings::ResourcePath() { return std::string(PATH_IN_RESOURCES) + "/" + ASSET_NAME; }

std::shared_ptr<UserConsentSettings> UserConsentSettings::Load() {
    std::optional<std::string> text = engine::Resources::LoadText(ResourcePath());
    if (!text) return nullptr;
    return FromJson(*text);
}

std::shared_ptr<UserConsentSettings> UserConsentSettings::FromJson(std::string_view text) {
    // Checked on the raw text, before a JSON tree is built from it.
    if (Analytics::JsonNesting::TooDeep(text)) Fail(Analytics::JsonNesting::TooDeepMessage());
    // With exceptions off, malformed text gives a discarded value, so callers get the
    // std::runtime_error from Fail and not the JSON library's own exception type.
    Json object = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (object.is_discarded()) Fail("not JSON");
    if (!object.is_object()) Fail("not a JSON object");

    auto settings = std::make_shared<UserConsentSettings>();
    settings->m_canvasName = NameField(object, "m_canvas");
    settings->m_legalTermsPopupName = NameField(object, "m_legalTermsPopup");
    settings->m_personalizedAdsPopupName = NameField(object, "m_personalizedAdsPopup");
    settings->m_canvas = ResolveTemplate(settings->m_canvasName);
    settings->m_legalTermsPopup = ResolveTemplate(settings->m_legalTermsPopupName);
    settings->m_personalizedAdsPopup = ResolveTemplate(settings->m_personalizedAdsPopupName);

    std::string trackerName = NameField(object, "m_tracker");
    settings->m_tracker = ResolveTracker(trackerName.empty() ? UserConsentTracker::ASSET_NAME : trackerName);

    settings->termsOfServiceUrl = NameField(object, "termsOfServiceUrl");
    settings->privacyPolicyUrl = NameField(object, "privacyPolicyUrl");

    // Missing or null keeps the default version. For example "2.1-eu" passes and leads to the key
    // "TOS_AND_PP_2.1-eu_ACCEPTED", while "2_1" is refused for its underscore and an empty text
    // for its length.
    if (auto it = object.find("legalTextVersion"); it != object.end() && !it->is_null()) {
        // It becomes part of a store key: a plain short name only.
        const bool plain =
            it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().size() <= 16 &&
            std::ranges::all_of(it->get<std::string>(), [](char c) {
                // The cast matters because isalnum is undefined for negative values, which a plain
                // char can hold for non-ASCII bytes.
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
            });
        if (!plain) Fail("\"legalTextVersion\" must be 1 to 16 letters, digits, '.' or '-'");
        settings->legalTextVersion = it->get<std::string>();
    }
    if (auto it = object.find("forceLegalTermsPopup"); it != object.end() && !it->is_null()) {
        // No conversion is made: 0 or the text "false" fails the load.
        if (!it->is_boolean()) Fail("\"forceLegalTermsPopup\" must be true or false");
        settings->forceLegalTermsPopup = it->get<bool>();
    }
    return settings;
}

}  // namespace MirelModules::UserConsent
