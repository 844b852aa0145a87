#pragma once
// A tracker: an authored object of one module or feature that reports events and revenue through
// two class-wide notifications (one listener list for all trackers together; the analytics module
// is its listener) and owns one persisted user-data record whose fields become user properties of
// every event the module dispatches.
//
// The module calls the hooks in ascending ExecutionOrder():
//   start-up, after the first session started   Initialize(), once
//   each dispatched or queued event             OnBeforeTrackEvent, PopulateExtraEventData, then
//                                               Populate of GetUserData(), per tracker
//   app pause state changes                     reads InterruptionToken(), then OnAppPauseChanged
#include <cstdint>
#include <string>

#include "engine/platform/Notification.h"
#include "modules/analytics/framework/AUserData.h"
#include "modules/analytics/framework/EProgressionEvent.h"
#include "modules/analytics/framework/ETrackingEndpoint.h"
#include "modules/analytics/framework/ParameterMap.h"
#include "modules/analytics/framework/SessionInterruptionToken.h"
#include "modules/analytics/framework/SharedNotification.h"

namespace MirelModules::Analytics {

class AScriptableTracker {
public:
    // eventData is nullptr when the event has no parameters. Listeners copy what they keep before
    // returning: trackers reuse their maps for the next event.
    using EventTrackedNotification =
        SharedNotification<const std::string& /*eventName*/, const ParameterMap* /*eventData*/,
                           ETrackingEndpoint /*endPoint*/>;
    using RevenueTrackedNotification =
        SharedNotification<const std::string& /*itemId*/, std::int32_t /*quantity*/, float /*priceInUsd*/>;

    static EventTrackedNotification& OnEventTracked();
    static RevenueTrackedNotification& OnRevenueTracked();

    AScriptableTracker() = default;
    AScriptableTracker(const AScriptableTracker&) = delete;
    AScriptableTracker& operator=(const AScriptableTracker&) = delete;
    virtual ~AScriptableTracker() = default;

    // The name of the tracker asset (set by the registry that creates it).
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Created with the tracker and never replaced.
    SessionInterruptionToken& InterruptionToken() { return m_interruptionToken; }
    const SessionInterruptionToken& InterruptionToken() const { return m_interruptionToken; }

    virtual std::int32_t ExecutionOrder() const { return 0; }
    virtual AUserData& GetUserData() = 0;
    // Called once by the module after its first session has started.
    virtual void Initialize() = 0;
    virtual void OnBeforeTrackEvent(const std::string& eventName);
    // eventData is the module's working map of the event; an override may add, change or remove entries.
    virtual void PopulateExtraEventData(const std::string& eventName, ParameterMap& eventData);
    virtual void OnAppPauseChanged(bool paused);

protected:
    // Raise the class-wide notifications with the values unchanged. With nobody listening (the
    // analytics module has not started), the event is dropped with a warning.
    void TrackEvent(const std::string& eventName, const ParameterMap* eventData, ETrackingEndpoint endPoint);
    void TrackEvent(const std::string& eventName, const ParameterMap& eventData, ETrackingEndpoint endPoint) {
        TrackEvent(eventName, &eventData, endPoint);
    }
    void TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUsd);
    // An ADJUST event named after the progression value.
    void TrackProgressionEvent(EProgressionEvent progressionEvent, const ParameterMap* callbackParameters);
    void TrackProgressionEvent(EProgressionEvent progressionEvent, const ParameterMap& callbackParameters) {
        TrackProgressionEvent(progressionEvent, &callbackParameters);
    }

private:
    std::string m_name;
    SessionInterruptionToken m_interruptionToken;
};

}  // namespace MirelModules::Analytics
