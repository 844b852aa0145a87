#pragma once
// What the analytics benchmarks share: one app run with the module started (the attribution counts
// as received, so once the start-up is over events are dispatched at once), the ten-parameter event
// they send, and a backlog of events held from an earlier run.
#include <cstdint>
#include <string>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/analytics/framework/UserDataLoader.h"
#include "modules/analytics/internal/FirebaseAdapter.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"
#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentTracker.h"

namespace analytics_bench {

namespace analytics = MirelModules::Analytics;

inline constexpr const char* kSettings =
    R"({"amplitudeApiKey": "key", "enableFacebook": false, "enableAdjust": false,
    "maxWaitForInstallParameters": 1, "trackers": ["AnalyticsModuleTracker", "UserConsentTracker"]})";

// The preferences are kept in memory unless a store is given.
class StartedModule {
public:
    explicit StartedModule(engine::IPreferencesStore* store = nullptr)
        : m_settings(std::string(analytics::AnalyticsModuleSettings::RESOURCE_PATH), std::string(kSettings)),
          m_loop(m_scene, m_time) {
        if (store) engine::SetPreferences(store);
        engine::MainThread::BindToCurrentThread();
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
        analytics::AnalyticsModuleTracker::Register();
        MirelModules::UserConsent::UserConsentTracker::Register();
        analytics::TrackerRegistry::ForgetInstances();
        analytics::FirebaseAdapter::ResetClassState();
        MirelModules::UserConsent::UserConsentModule::Reset();
        auto record = analytics::UserDataLoader::Load<analytics::InstallParameters>(
            analytics::InstallParameters::PREFS_KEY);
        analytics::AdjustAttribution attribution;
        attribution.network = "Organic";
        record.UpdateWithAdjustAttribution(attribution);
    }
    ~StartedModule() {
        engine::async::DiscardMainThreadWork();
        analytics::AnalyticsModule::SetScene(nullptr);
        engine::SetPreferences(&m_prefs.Store());
    }
    StartedModule(const StartedModule&) = delete;
    StartedModule& operator=(const StartedModule&) = delete;

    void Start() {
        analytics::AnalyticsModule::SetScene(&m_scene);
        analytics::AnalyticsModule::Initialize();
    }
    void Frame() { m_loop.RunFrame(1.0 / 60.0); }

    // Starts and runs the start-up's frames; whether events are then dispatched at once.
    bool StartToSteadyState() {
        Start();
        for (int i = 0; i < 3; ++i) Frame();
        return analytics::AnalyticsModule::IsInitialized() &&
               analytics::AnalyticsModule::Instance()->PendingEventCount() == 0;
    }
    // Starts and runs frames until the queue is empty or `maxFrames` have run; whether it emptied.
    bool StartAndDrain(int maxFrames) {
        Start();
        for (int frames = 0; frames < maxFrames && Pending(); ++frames) Frame();
        return !Pending();
    }

private:
    static bool Pending() {
        return !analytics::AnalyticsModule::Instance() ||
               analytics::AnalyticsModule::Instance()->PendingEventCount() > 0;
    }

    engine::ScopedMemoryPreferences m_prefs;
    engine::Resources::ScopedOverride m_settings;
    engine::Time m_time{engine::Time::Mode::Virtual};
    engine::Scene m_scene;
    engine::FrameLoop m_loop;
};

inline analytics::ParameterMap TenParameters() {
    analytics::ParameterMap data;
    for (int i = 0; i < 4; ++i) data["count_" + std::to_string(i)] = std::int32_t{i};
    for (int i = 0; i < 3; ++i) data["name_" + std::to_string(i)] = std::string("value-") + std::to_string(i);
    data["ratio"] = 0.75f;
    data["seconds"] = 41.5;
    data["won"] = true;
    return data;
}

// `count` events of ten parameters with sixteen user properties, saved as an earlier run left them.
inline void HoldEvents(int count) {
    const analytics::ParameterMap data = TenParameters();
    analytics::ParameterMap userData;
    for (int i = 0; i < 16; ++i)
        userData["property_" + std::to_string(i)] = std::string("value-") + std::to_string(i);
    analytics::TrackEventCacheDataQueue backlog;
    for (int i = 0; i < count; ++i)
        backlog.Enqueue("HELD", &data, &userData, analytics::ETrackingEndpoint::AMPLITUDE);
    backlog.Save();
}

}  // namespace analytics_bench
