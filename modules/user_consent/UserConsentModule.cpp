/*
 * Builds the consent module on first use and hands out references to its parts. The accessors and
 * Initialize go through State, which loads the settings, makes both consent areas from them and
 * picks the identifier provider. The analytics opt-out stands apart: it lives in the preferences,
 * so it works without settings and outlasts Reset.
 */
#include "modules/user_consent/UserConsentModule.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/user_consent/AdvertisingIdRequest.h"
#include "modules/user_consent/GAID.h"
#include "modules/user_consent/UnsupportedAdId.h"

namespace MirelModules::UserConsent {

using Analytics::UserConsentDebug;

namespace {

struct ModuleState {
    std::shared_ptr<UserConsentSettings> settings;
    std::unique_ptr<UserConsent::LegalTerms> legalTerms;
    std::unique_ptr<UserConsent::PersonalizedAds> personalizedAds;
    std::unique_ptr<AAdvertisingIdentifier> advertisingIdentifier;
};

std::mutex s_setUpMutex;
std::unique_ptr<ModuleState> s_state;

// Returns the one shared state, making it if there is none. The lock is held during the whole
// set-up and is not recursive, so nothing constructed here may call back into these accessors.
ModuleState& State() {
    std::lock_guard lock(s_setUpMutex);
    if (!s_state) {
        auto state = std::make_unique<ModuleState>();
        state->settings = UserConsentSettings::Load();
        // Null means the resource is absent; one that is present but malformed has already thrown
        // inside Load.
        if (!state->settings) {
            throw std::runtime_error("The user consent settings \"" + UserConsentSettings::ResourcePath() +
                                     "\" are missing from the built-in resources.");
        }
        state->legalTerms = std::make_unique<UserConsent::LegalTerms>(state->settings);
        state->personalizedAds = std::make_unique<UserConsent::PersonalizedAds>(state->settings);
        // Where the platform has no advertising identifier (the desktop), tracking is never allowed.
        if (HasPlatformAdvertisingIdRequest())
            state->advertisingIdentifier = std::make_unique<GAID>();
        else
            state->advertisingIdentifier = std::make_unique<UnsupportedAdId>();
        // Published last: a throw in any step above leaves s_state empty, and the next use starts
        // again from loading the settings.
        s_state = std::move(state);
    }
    return *s_state;
}

}  // namespace

void UserConsentModule::Initialize() { State(); }

LegalTerms& UserConsentModule::LegalTerms() { return *State().legalTerms; }

PersonalizedAds& UserConsentModule::PersonalizedAds() { return *State().personalizedAds; }

AAdvertisingIdentifier& UserConsentModule::AdvertisingIdentifier() { return *State().advertisingIdentifier; }

const UserConsentSettings& UserConsentModule::Settings() { return *State().settings; }

bool UserConsentModule::IsAnalyticsOptedOut() {
    // An absent key reads as 0, so a player who was never asked counts as opted in.
    return engine::Preferences().GetInt(ANALYTICS_OPT_OUT_KEY, 0) == 1;
}

void UserConsentModule::SetAnalyticsOptOut(bool optedOut) {
    auto& prefs = engine::Preferences();
    prefs.SetInt(ANALYTICS_OPT_OUT_KEY, optedOut ? 1 : 0);
    // Stored before the notification goes out, so a listener that calls IsAnalyticsOptedOut
    // already sees the new answer. The notification is raised even when the answer has not
    // changed.
    prefs.Save();
    UserConsentDebug::Log(std::string("Analytics opt-out: ") + (optedOut ? "opted out" : "opted in"));
    AnalyticsOptOutChanged().Raise(optedOut);
}

engine::Notification<bool>& UserConsentModule::AnalyticsOptOutChanged() {
    // Kept outside ModuleState, so subscriptions survive Reset.
    static engine::Notification<bool> changed;
    return changed;
}

void UserConsentModule::Reset() {
    std::lock_guard lock(s_setUpMutex);
    // Destroys the areas, so references obtained earlier from the accessors dangle and must be
    // fetched again.
    s_state.reset();
}

}  // namespace MirelModules::UserConsent
