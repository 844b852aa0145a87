// The class-wide side of the module: start-up entry, state, user data, and the object's lifetime.
#include "modules/analytics/AnalyticsModule.h"

#include <stdexcept>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextForm.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/ServiceClients.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/AdjustAdapter.h"
#include "modules/analytics/internal/AmplitudeAdapter.h"
#include "modules/analytics/internal/FacebookAdapter.h"
#include "modules/analytics/internal/FirebaseAdapter.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

namespace MirelModules::Analytics {

AnalyticsModule::AnalyticsModule() = default;
// Defined here, where the adapter and queue types are included: the header only declares them, and
// a unique_ptr needs the whole type to delete its object.
AnalyticsModule::~AnalyticsModule() = default;

void AnalyticsModule::SetScene(engine::Scene* scene) { s_scene = scene; }
engine::Scene* AnalyticsModule::HostScene() { return s_scene; }

bool AnalyticsModule::IsInitialized() { return s_isInitialized; }
std::shared_ptr<const AnalyticsModuleSettings> AnalyticsModule::Settings() { return s_settings; }
AnalyticsModule* AnalyticsModule::Instance() { return m_instance; }

// Wraps the real start-up so that the caller's task completes on success, failure and cancellation
// alike. A caller learns the outcome from IsInitialized, not from the task.
engine::Task<> AnalyticsModule::Initialize(std::optional<std::string> customUserId) {
    engine::TaskCompletionSource ended;
    InternalInitialize(std::move(customUserId)).ContinueWith([ended](const engine::Task<>& startup) mutable {
        // May run on another thread: it only logs.
        if (startup.IsFaulted()) {
            AnalyticsDebug::LogException(startup.Exception());
        } else if (startup.IsCanceled()) {
            AnalyticsDebug::LogWarning("Initialization Canceled!");
        }
        ended.TrySetCompleted();
    });
    return ended.task();
}

engine::Task<> AnalyticsModule::InternalInitialize(std::optional<std::string> customUserId) {
    // A start-up still running counts as well: a second module object would send every event twice.
    if (s_isInitialized || (m_instance != nullptr && !m_instance->m_startupEnded)) {
        AnalyticsDebug::LogError("Analytics Module was already initialized!");
        co_return;
    }
    if (s_scene == nullptr) {
        throw std::logic_error(
            "The analytics module has no scene to live in: call AnalyticsModule::SetScene first.");
    }
    engine::SceneObject& object = s_scene->CreateObject(OBJECT_NAME);
    AnalyticsModule& module = object.AddBehaviour<AnalyticsModule>();
    // Set before the first wait, so that a second call during the start-up finds this instance and
    // is refused.
    m_instance = &module;
    co_await module.RunInstanceStartup(std::move(customUserId));
}

engine::Task<> AnalyticsModule::RunInstanceStartup(std::optional<std::string> customUserId) {
    // The object may be destroyed while the start-up waits. The reference then tests false and no
    // member is touched, while the failure, a local of the coroutine, can still be rethrown.
    const engine::Ref<AnalyticsModule> self(this);
    std::exception_ptr failure;
    try {
        co_await InitializeInstance(std::move(customUserId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_startupEnded = true;
        // A module that never started must not go on dispatching to services it has not set up;
        // the trackers' events are dropped with a warning instead.
        if (failure && !s_isInitialized) DetachFromTrackers();
    }
    if (failure) std::rethrow_exception(failure);
}

void AnalyticsModule::OnDestroy() {
    // Comes before the instance check, so an object replaced after a failed start-up still writes
    // its own pending queue.
    SaveQueueIfPending();
    if (m_instance != this) return;
    // The app run is over for this module: a new scene may start a new one.
    m_instance = nullptr;
    s_isInitialized = false;
    s_settings.reset();
    // Cleared only when it is this object's scene; the app may already have set the next one.
    if (s_scene == &GetScene()) s_scene = nullptr;
    DetachFromTrackers();
}

void AnalyticsModule::SetOptedOut(bool optedOut) {
    // Repeating the same answer does nothing. The flag changes before the queues are emptied, and
    // opting in again does not bring dropped events back.
    if (s_optedOut == optedOut) return;
    s_optedOut = optedOut;
    AnalyticsDebug::Log(optedOut ? "The player opted out of analytics: nothing is tracked"
                                 : "The player opted in to analytics");
    if (optedOut && m_instance != nullptr) m_instance->DropQueuedEvents();
}

void AnalyticsModule::DropQueuedEvents() {
    const std::size_t held = m_eventsBeforeSession.size();
    m_eventsBeforeSession.clear();
    std::size_t queued = 0;
    // The queue may not exist yet when the answer changes early in the start-up.
    if (m_eventsToTrack) {
        for (; m_eventsToTrack->Count() > 0; ++queued) m_eventsToTrack->Dequeue();
        // One write after the loop empties the stored copy too, instead of one write per event.
        m_eventsToTrack->Save();
    }
    // A client that sends by itself holds a stored outbox of its own.
    ServiceClients::Amplitude().DropPendingEvents();
    // Counts the two queues of this module only, not what the client dropped from its own outbox.
    if (held + queued > 0) {
        AnalyticsDebug::Log("Dropped " + engine::TextForm::Of(static_cast<std::int64_t>(held + queued)) +
                            " events of an opted-out player");
    }
}

std::size_t AnalyticsModule::PendingEventCount() const {
    return m_eventsToTrack ? m_eventsToTrack->Count() : 0;
}

// Rebuilds the shared map on every call, first from the trackers in their order, then from the
// install parameters. The returned reference shows the newest call's content, so a caller who
// needs to keep the values must copy them.
const ParameterMap& AnalyticsModule::GetAllUserData() {
    m_allUserData.clear();
    if (s_isInitialized && m_instance != nullptr) {
        for (const auto& tracker : m_instance->m_trackers) tracker->GetUserData().Populate(m_allUserData);
        m_instance->m_installParameters->Populate(m_allUserData);
    } else {
        engine::Log::Error("Analytics Module needs to be initialized!");
    }
    return m_allUserData;
}

// Refills the whole map for one key, so several lookups are cheaper on the result of
// GetAllUserData. The value is returned as a copy and outlives the next refill. Before the
// start-up has finished the map is empty, and each key gives none.
std::optional<ParameterValue> AnalyticsModule::GetUserData(std::string_view key) {
    const ParameterMap& all = GetAllUserData();
    if (auto it = all.find(key); it != all.end()) return it->second;
    AnalyticsDebug::Log("Not found value for key: " + std::string(key));
    return std::nullopt;
}

}  // namespace MirelModules::Analytics
