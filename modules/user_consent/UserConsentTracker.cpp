/*
 * Builds the two popup events in m_eventData and passes them to TrackEvent. Both methods refill
 * that one map, so their calls must not overlap.
 */
#include "modules/user_consent/UserConsentTracker.h"

#include <memory>

#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/AnalyticsEvents_UserConsent.h"

namespace MirelModules::UserConsent {

using Analytics::ETrackingEndpoint;

void UserConsentTracker::OnPopupShown(const std::string& name) {
    // Without this, the "button" of an earlier click would be sent along with the next shown
    // event.
    m_eventData.clear();
    m_eventData["name"] = name;
    m_eventData["screen_stage"] = std::int32_t{0};
    TrackEvent(AnalyticsEvents_UserConsent::POPUP_SCREEN_SHOWN, m_eventData, ETrackingEndpoint::AMPLITUDE);
}

void UserConsentTracker::OnPopupButtonPressed(const std::string& name, const std::string& button) {
    m_eventData.clear();
    m_eventData["name"] = name;
    m_eventData["screen_stage"] = std::int32_t{0};
    m_eventData["button"] = button;
    TrackEvent(AnalyticsEvents_UserConsent::POPUP_SCREEN_CLICKED, m_eventData, ETrackingEndpoint::AMPLITUDE);
}

// Hands over a factory, not a tracker; the settings later fetch the tracker by ASSET_NAME.
void UserConsentTracker::Register() {
    Analytics::TrackerRegistry::Register(ASSET_NAME, [] { return std::make_shared<UserConsentTracker>(); });
}

}  // namespace MirelModules::UserConsent
