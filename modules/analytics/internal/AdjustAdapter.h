#pragma once
// Hands ADJUST events to Adjust (progression events once each, within three days of install),
// and passes every attribution the client reports on to the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/analytics/ServiceClients.h"

namespace MirelModules::Analytics {

class AnalyticsModuleTracker;

class AdjustAdapter {
public:
    static constexpr const char* PROGRESSION_EVENTS_TRACKED_KEY = "PROGRESSION_EVENTS_TRACKED_KEY";
    static constexpr const char* RECEIVER_NAME = "Adjust";

    using AttributionChanged = std::function<void(const AdjustAttribution&)>;

    // Reads the progression events already sent from the store at once.
    AdjustAdapter(std::shared_ptr<const AnalyticsModuleSettings> settings,
                  AnalyticsModuleTracker& analyticsTracker);
    ~AdjustAdapter();
    AdjustAdapter(const AdjustAdapter&) = delete;
    AdjustAdapter& operator=(const AdjustAdapter&) = delete;

    // Starts the client and the attribution loop (nothing when Adjust is switched off).
    void Initialize(AttributionChanged onAttributionChanged);
    // Revenue keys ("price", "currency", "transactionId") are taken out of parameters and sent as
    // the event's revenue. parameters may be nullptr.
    void TrackEvent(const std::string& eventName, ParameterMap* parameters, const std::string& insertId = {});

    // The client's attribution callback (any thread). An attribution that comes before the previous
    // one was handed on replaces it: the latest wins.
    void AttributionChangedDelegate(const AdjustAttribution& attribution);

    const std::vector<std::string>& ProgressionEventsTracked() const { return m_progressionEventsTracked; }

private:
    struct AttributionChannel;
    static engine::Task<> SynchronizeAttributionChangedWithMainThread(
        std::shared_ptr<AttributionChannel> channel, float simulatedDelaySeconds);
    static void Deliver(AttributionChannel& channel, const AdjustAttribution& attribution);
    bool MaySend(const std::string& eventName);

    std::shared_ptr<const AnalyticsModuleSettings> m_settings;
    AnalyticsModuleTracker& m_analyticsTracker;
    std::vector<std::string> m_progressionEventsTracked;
    std::shared_ptr<AttributionChannel> m_attributionChangedCompletion;
    engine::Task<> m_attributionLoop;
};

}  // namespace MirelModules::Analytics
