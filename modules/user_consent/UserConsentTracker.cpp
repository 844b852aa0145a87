#include "modules/user_consent/UserConsentTracker.h"

#include <memory>

#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/AnalyticsEvents_UserConsent.h"

namespace MirelModules::UserConsent {

using Analytics::ETrackingEndpoint;

void UserConsentTracker::OnPopupShown(const std::string& name) {
    m_eventData.clear();
    m_eventData["name"] = name;
    m_eventData["screen_stage"] = std::int32_t{0};
    Raise(AnalyticsEvents_UserConsent::POPUP_SCREEN_SHOWN);
}

void UserConsentTracker::OnPopupButtonPressed(const std::string& name, const std::string& button) {
    m_eventData.clear();
    m_eventData["name"] = name;
    m_eventData["screen_stage"] = std::int32_t{0};
    m_eventData["button"] = button;
    Raise(AnalyticsEvents_UserConsent::POPUP_SCREEN_CLICKED);
}

void UserConsentTracker::Raise(const char* eventName) {
    // The consent popups usually come before analytics has started: their answers must not be lost.
    if (Analytics::AScriptableTracker::OnEventTracked().Count() == 0) {
        if (m_held.size() == MAX_HELD_EVENTS) m_held.pop_front();
        m_held.push_back({eventName, m_eventData});
        return;
    }
    TrackEvent(eventName, m_eventData, ETrackingEndpoint::AMPLITUDE);
}

void UserConsentTracker::Initialize() {
    // Taken out first: an event raised while these go out joins the ordinary path.
    std::deque<HeldEvent> held = std::move(m_held);
    m_held.clear();
    for (const HeldEvent& event : held) TrackEvent(event.name, event.data, ETrackingEndpoint::AMPLITUDE);
}

// Hands over a factory, not a tracker; the settings later fetch the tracker by ASSET_NAME.
void UserConsentTracker::Register() {
    Analytics::TrackerRegistry::Register(ASSET_NAME, [] { return std::make_shared<UserConsentTracker>(); });
}

}  // namespace MirelModules::UserConsent
