#pragma once
// A stand-in with the surface of a tracker that reports nothing: every hook and report does nothing,
// and each read of UserData() makes a new record.
#include <cstdint>
#include <string>

#include "modules/analytics/framework/ParameterMap.h"

namespace MirelModules::UserConsent {

template <typename T>
class AFakeAnalyticsTracker {
public:
    struct InterruptionTokenRecord {
        bool isActive = false;
    };

    virtual ~AFakeAnalyticsTracker() = default;

    virtual std::int32_t ExecutionOrder() const { return 0; }
    virtual void OnBeforeTrackEvent(const std::string& /*eventName*/) {}
    virtual void PopulateExtraEventData(const std::string& /*eventName*/,
                                        Analytics::ParameterMap& /*eventData*/) {}
    virtual void OnAppPauseChanged(bool /*paused*/) {}

    T UserData() const { return T(); }
    InterruptionTokenRecord& InterruptionToken() { return m_interruptionToken; }
    Analytics::ParameterMap& EventData() { return m_eventData; }

    void TrackEvent(const std::string& /*eventName*/, const Analytics::ParameterMap* /*eventData*/) {}
    void TrackRevenue(const std::string& /*itemId*/, std::int32_t /*quantity*/, float /*priceInUSD*/) {}
    void ForceUpdateAppsFlyerConversionData(const Analytics::ParameterMap& /*conversionData*/) {}

protected:
    AFakeAnalyticsTracker() = default;

private:
    InterruptionTokenRecord m_interruptionToken;
    Analytics::ParameterMap m_eventData;
};

}  // namespace MirelModules::UserConsent
