/*
 * Passes what trackers report to two notifications shared by all trackers, and supplies empty
 * defaults for the optional hooks. Nothing is queued here: an event or revenue raised while nobody
 * listens is lost, with a warning as its only trace.
 */
#include "modules/analytics/framework/AScriptableTracker.h"

#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::Analytics {

AScriptableTracker::EventTrackedNotification& AScriptableTracker::OnEventTracked() {
    // Created on first use, so a listener can subscribe and a tracker can raise in either order,
    // even during static initialisation.
    static EventTrackedNotification notification;
    return notification;
}

AScriptableTracker::RevenueTrackedNotification& AScriptableTracker::OnRevenueTracked() {
    static RevenueTrackedNotification notification;
    return notification;
}

// Empty by default, so a tracker overrides only the hooks it needs.
void AScriptableTracker::OnBeforeTrackEvent(const std::string&) {}
void AScriptableTracker::PopulateExtraEventData(const std::string&, ParameterMap&) {}
void AScriptableTracker::OnAppPauseChanged(bool) {}

void AScriptableTracker::TrackEvent(const std::string& eventName, const ParameterMap* eventData,
                                    ETrackingEndpoint endPoint) {
    if (!OnEventTracked().Raise(eventName, eventData, endPoint)) {
        AnalyticsDebug::LogWarning("Event \"" + eventName +
                                   "\" was dropped: the analytics module is not listening yet.");
    }
}

void AScriptableTracker::TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUsd) {
    if (!OnRevenueTracked().Raise(itemId, quantity, priceInUsd)) {
        AnalyticsDebug::LogWarning("Revenue \"" + itemId +
                                   "\" was dropped: the analytics module is not listening yet.");
    }
}

void AScriptableTracker::TrackProgressionEvent(EProgressionEvent progressionEvent,
                                               const ParameterMap* callbackParameters) {
    // Goes through TrackEvent, so the same drop warning applies when nobody listens.
    TrackEvent(ToString(progressionEvent), callbackParameters, ETrackingEndpoint::ADJUST);
}

}  // namespace MirelModules::Analytics
