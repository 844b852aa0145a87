#pragma once
// The hub of analytics. Started once per app run (Initialize), it loads its settings, the persisted
// event queue and the install parameters, listens to every tracker's events and revenue, waits for
// the advertising identifier, starts the service adapters and the first session, and dispatches each
// event to its endpoint.
//
// Events are held back in two places: in memory while no session is open (sent right after the next
// event that finds one open), and in the persisted queue while the install attribution has neither
// arrived nor timed out. Once the attribution wait ends, the queue is drained one event per frame
// (LateUpdate); an event raised while older ones are still queued joins the end of the queue.
//
// The module lives on its own app-wide scene object, "__AnalyticsModule__", made in the scene given
// to SetScene. It turns the app's pause, resume and quit into session pauses, resumes and ends.
// Everything here runs on the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/platform/Notification.h"
#include "modules/analytics/AnalyticsConstants.h"
#include "modules/analytics/framework/AnalyticsModuleSettings.h"
#include "modules/analytics/framework/ETrackingEndpoint.h"
#include "modules/analytics/framework/ParameterMap.h"

namespace engine {
class Scene;
}

namespace MirelModules::Analytics {

class AdjustAdapter;
class AmplitudeAdapter;
class AnalyticsModuleTracker;
class FacebookAdapter;
class FirebaseAdapter;
class InstallParameters;
class TrackEventCacheDataQueue;
struct AdjustAttribution;

// An event raised while no session was open.
struct EventCache {
    std::string eventName;
    std::optional<ParameterMap> eventData;  // a copy made when it was raised; none stays none
    ETrackingEndpoint endPoint = ETrackingEndpoint::AMPLITUDE;
    std::string insertId;  // made when it was raised
};

class AnalyticsModule final : public engine::Behaviour {
public:
    static constexpr std::string_view STRING_NULL_VALUE = Analytics::STRING_NULL_VALUE;
    static constexpr const char* OBJECT_NAME = "__AnalyticsModule__";
    static constexpr const char* PAUSE_NOTIFICATION_NAME = "OnApplicationPause";

    // --- class-wide ---

    // The scene the module makes its object in (the app's scene; set before Initialize). nullptr
    // clears it. The module forgets a scene it lives in when its object is destroyed.
    static void SetScene(engine::Scene* scene);
    static engine::Scene* HostScene();

    // Starts the module; a non-empty customUserId becomes the Amplitude user id. The task completes
    // when the start-up has ended, successfully or not (a failure is logged, never thrown). A call
    // while a start-up is running or after one succeeded is refused with an error message.
    static engine::Task<> Initialize(std::optional<std::string> customUserId = std::nullopt);

    // False until the start-up has opened the first session; then true for the rest of the run
    // (until the module's object is destroyed with its scene).
    static bool IsInitialized();
    // The settings loaded at start-up; nullptr before.
    static std::shared_ptr<const AnalyticsModuleSettings> Settings();
    // The module object, once made; nullptr before and after its scene is gone.
    static AnalyticsModule* Instance();

    // Every user property an Amplitude event would carry now. Always the same map object: a later
    // call changes it. Empty (with an error message) before the start-up has finished.
    static const ParameterMap& GetAllUserData();
    // One such property; none when it is not there.
    static std::optional<ParameterValue> GetUserData(std::string_view key);

    // The player's opt-out of analytics (the consent module stores it and calls this when it
    // changes; the start-up reads the stored answer). Opted out, no event or revenue is queued or
    // sent, and what is queued (in memory and in the store) is dropped. A sender that delivers in
    // the background asks IsOptedOut() before each delivery.
    static void SetOptedOut(bool optedOut);
    static bool IsOptedOut() { return s_optedOut; }

    AnalyticsModule();
    ~AnalyticsModule() override;

    // --- the app's notifications (the module subscribes to engine::AppLifecycle itself) ---
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    // --- the trackers' notifications ---
    void OnEvenTracked(const std::string& eventName, const ParameterMap* eventData,
                       ETrackingEndpoint endPoint);
    void TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUSD);

    // --- state, for tools and tests ---
    // Events in the persisted queue.
    std::size_t PendingEventCount() const;
    // Events held in memory until a session is open.
    std::size_t EventsBeforeSessionCount() const { return m_eventsBeforeSession.size(); }
    // The trackers in the order their hooks are called.
    const std::vector<std::shared_ptr<AScriptableTracker>>& Trackers() const { return m_trackers; }
    // Whether the start-up of this object has ended (successfully or not).
    bool HasStartupEnded() const { return m_startupEnded; }

    // The pump: sends one queued event per frame once events may be sent.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static engine::Task<> InternalInitialize(std::optional<std::string> customUserId);
    // The instance start-up, with the bookkeeping of its end around it.
    engine::Task<> RunInstanceStartup(std::optional<std::string> customUserId);
    engine::Task<> InitializeInstance(std::optional<std::string> customUserId);
    void GetTrackers();
    void AttachToTrackers();
    void DetachFromTrackers();

    // insertId: the id the event was raised with; it goes with the event to its service, queued or not.
    void TrackEvent(const std::string& eventName, const ParameterMap* eventData, ETrackingEndpoint endPoint,
                    const std::string& insertId);
    void InternalTrackEvent(const std::string& eventName, ParameterMap& userDataDict, ParameterMap& eventData,
                            ETrackingEndpoint endPoint, const std::string& insertId);
    void OnAdjustAttributionChanged(const AdjustAttribution& attribution);
    // The text lives in m_stringBuilder until the next call.
    static const std::string& LogDictionary(const ParameterMap& dict);
    bool IsStartedInstance() const;
    // The queue is written at most once a frame: every write rewrites all of it, and a backlog
    // of thousands of events would otherwise be written once for every event raised or sent.
    // The write runs with the frame's main-thread work; pause, quit and the end of the module
    // write what is still pending at once.
    void SaveQueueSoon();
    void SaveQueueIfPending();
    // Empties the queues of an opted-out player.
    void DropQueuedEvents();

    inline static AnalyticsModule* m_instance = nullptr;
    inline static bool s_isInitialized = false;
    inline static bool s_optedOut = false;
    inline static std::shared_ptr<const AnalyticsModuleSettings> s_settings;
    inline static engine::Scene* s_scene = nullptr;
    inline static ParameterMap m_allUserData;
    inline static std::string m_stringBuilder;

    std::vector<EventCache> m_eventsBeforeSession;
    std::unique_ptr<TrackEventCacheDataQueue> m_eventsToTrack;
    ParameterMap m_eventDataDict;
    ParameterMap m_userDataDict;
    // The properties of the first tracker's record when it sets the same keys every time, refilled
    // in place at every event (m_firstRecordType: the type of the record that filled it).
    ParameterMap m_firstRecordData;
    const std::type_info* m_firstRecordType = nullptr;
    // The user properties an Amplitude event is sent with: m_userDataDict (or a queued entry's) and
    // the install parameters.
    ParameterMap m_amplitudeUserData;
    // The dispatch log lines are built here; every event logs two.
    std::string m_logLine;
    // Shared with the attribution wait, which may outlive this object by a frame.
    std::shared_ptr<InstallParameters> m_installParameters;
    std::shared_ptr<AnalyticsModuleTracker> m_analyticsTracker;
    std::vector<std::shared_ptr<AScriptableTracker>> m_trackers;
    // Declared after the session tracker, which the Adjust adapter refers to: they go first.
    std::unique_ptr<AmplitudeAdapter> m_amplitude;
    std::unique_ptr<FirebaseAdapter> m_firebase;
    std::unique_ptr<FacebookAdapter> m_facebook;
    std::unique_ptr<AdjustAdapter> m_adjust;
    bool m_isApplicationPaused = false;
    bool m_startupEnded = false;
    bool m_queueSavePending = false;

    engine::Subscription m_eventTrackedListener;
    engine::Subscription m_revenueTrackedListener;
    engine::Subscription m_pauseListener;
    engine::Subscription m_quitListener;
    engine::Subscription m_optOutListener;
};

}  // namespace MirelModules::Analytics
