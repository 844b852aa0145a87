#pragma once
// The consent module: the legal terms and personalized ads areas and the platform advertising
// identifier. Set up once, at its first use: the settings are loaded, then the legal terms, the
// personalized ads and the identifier provider are made: GAID where the platform has an advertising
// identifier request (SetPlatformAdvertisingIdRequest), UnsupportedAdId where it has none (the
// desktop). Main thread.
#include <string_view>

#include "engine/platform/Notification.h"
#include "modules/user_consent/AAdvertisingIdentifier.h"
#include "modules/user_consent/LegalTerms.h"
#include "modules/user_consent/PersonalizedAds.h"
#include "modules/user_consent/UserConsentSettings.h"

namespace MirelModules::UserConsent {

class UserConsentModule {
public:
    // Reported as a user property.
    static constexpr const char* VERSION = "1.3.0";

    // Makes sure the set-up has run. A set-up that fails (the settings resource is missing or
    // unreadable) throws std::runtime_error and is tried again at the next use.
    static void Initialize();

    static UserConsent::LegalTerms& LegalTerms();
    static UserConsent::PersonalizedAds& PersonalizedAds();
    static AAdvertisingIdentifier& AdvertisingIdentifier();
    static const UserConsentSettings& Settings();

    // The player's opt-out of analytics, stored under ANALYTICS_OPT_OUT_KEY (1 opted out; absent:
    // never asked, analytics runs). Needs no settings. Setting it stores it at once and tells the
    // analytics module (AnalyticsOptOutChanged), which then queues and sends nothing and drops
    // what it has queued.
    static constexpr const char* ANALYTICS_OPT_OUT_KEY = "ANALYTICS_OPT_OUT";
    static bool IsAnalyticsOptedOut();
    static void SetAnalyticsOptOut(bool optedOut);
    static engine::Notification<bool>& AnalyticsOptOutChanged();

    // Forgets the set-up, so the next use loads the settings and makes everything afresh (tests).
    // Not while a popup flow is running.
    static void Reset();
};

}  // namespace MirelModules::UserConsent
