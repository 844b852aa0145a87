/*
 * Runs the analytics module inside a host's own loop. Initialize joins the loop, registers the
 * module's trackers, hands over the scene and starts the module; Step passes the host's frames on;
 * Shutdown undoes this in reverse, with the loop left last. All of them share one loop entry,
 * which also tells whether the module has been joined.
 */
#include "modules/analytics/AnalyticsHost.h"

#include "engine/async/WhenDone.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/WebRequest.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/UserConsentTracker.h"

namespace MirelModules::Analytics {

namespace {
engine::HostLoopEntry s_entry;
}  // namespace

void AnalyticsHost::Initialize(const engine::HostOptions& options, std::optional<std::string> customUserId,
                               std::function<void(bool started)> onStarted) {
    // A second call does not change the running module; its callback is told at once whether the
    // start-up has succeeded so far.
    if (s_entry.Joined()) {
        AnalyticsDebug::LogError("AnalyticsHost::Initialize: the module runs already");
        if (onStarted) onStarted(AnalyticsModule::IsInitialized());
        return;
    }
    engine::HostLoop& loop = s_entry.Join(options);
    if (!options.dataDirectory.empty()) SetDataDirectory(options.dataDirectory);
    if (!TrackerRegistry::IsRegistered(AnalyticsModuleTracker::ASSET_NAME))
        AnalyticsModuleTracker::Register();
    if (!TrackerRegistry::IsRegistered(UserConsent::UserConsentTracker::ASSET_NAME)) {
        UserConsent::UserConsentTracker::Register();
    }
    // Must come before Initialize, which fails without a scene.
    AnalyticsModule::SetScene(&loop.GetScene());
    engine::WhenDone<void>(AnalyticsModule::Initialize(std::move(customUserId)),
                           [onStarted = std::move(onStarted)](const engine::Task<>&) {
                               if (onStarted) onStarted(AnalyticsModule::IsInitialized());
                           });
}

// True from the join on, even while the start-up runs or after it failed;
// AnalyticsModule::IsInitialized tells whether it succeeded.
bool AnalyticsHost::IsInitialized() { return s_entry.Joined(); }

void AnalyticsHost::Step() { s_entry.Step(); }

bool AnalyticsHost::Shutdown(double timeLimitSeconds) {
    engine::HostLoop* loop = s_entry.Loop();
    if (loop == nullptr) return true;
    // Announced before the frames run, so that requests started by the session's end are waited
    // for too.
    engine::AppLifecycle::NotifyQuitting();
    const bool ended = loop->RunUntil([] { return engine::WebRequests::InFlight() == 0; }, timeLimitSeconds);
    // There is no object when the start-up never got as far as making one.
    if (AnalyticsModule* module = AnalyticsModule::Instance()) {
        loop->GetScene().Destroy(module->Owner());
        loop->Loop().RunFrame();  // the object is swept at the end of a frame
    }
    // The HTTP sender's last write goes to the host's store while it is still installed; left to
    // itself it would write when the process ends, to the in-memory store that answers then.
    StopSendingAnalytics();
    // Needed for the case without an object, where no OnDestroy has cleared the scene; the loop's
    // scene must not be kept past Leave.
    AnalyticsModule::SetScene(nullptr);
    s_entry.Leave();
    return ended;
}

}  // namespace MirelModules::Analytics
