// The analytics module on its own: a game's tracker reports an event, the module adds the user
// properties of every tracker and hands it to the services. Without real service clients the
// desktop clients answer and write every call as one JSON line to analytics.jsonl.
//   analytics_example <data dir>          the preferences store and analytics.jsonl go there
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/analytics/framework/AScriptableTrackerOf.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/UserConsentTracker.h"

using namespace MirelModules::Analytics;

// The game's own reporter: the settings list it by its asset name, "ExampleTracker".
class ExampleTracker final : public NoUserDataScriptableTracker {
public:
    void LevelFinished(int level, bool won) {
        m_data.clear();
        m_data["level"] = level;
        m_data["won"] = won;
        TrackEvent("LEVEL_FINISHED", m_data, ETrackingEndpoint::AMPLITUDE);
    }

private:
    ParameterMap m_data;
};

int main(int argc, char** argv) {
    const std::filesystem::path dataDir = argc > 1 ? argv[1] : "analytics-example-data";
    std::filesystem::create_directories(dataDir);

    // The engine services the module runs on: the main thread, resources, the store, the device.
    engine::MainThread::BindToCurrentThread();
    engine::Resources::SetRoot(EXAMPLE_RESOURCES);
    auto store = engine::MakeSqlitePreferencesStore((dataDir / "preferences.sqlite").string());
    engine::SetPreferences(store.get());
    engine::DeviceInfo device = engine::Device();
    device.productName = "Analytics Example";
    device.deviceId = "example-device";
    engine::SetDevice(device);
    SetDataDirectory(dataDir);

    AnalyticsModuleTracker::Register();
    MirelModules::UserConsent::UserConsentTracker::Register();
    TrackerRegistry::Register("ExampleTracker", [] { return std::make_shared<ExampleTracker>(); });

    // The module lives on a scene object of its own and sends one queued event per frame.
    engine::Time time(engine::Time::Mode::Virtual);
    engine::Scene scene;
    engine::FrameLoop loop(scene, time);
    AnalyticsModule::SetScene(&scene);
    AnalyticsModule::Initialize();
    if (!loop.RunUntil([] { return AnalyticsModule::IsInitialized(); }, 10.0)) {
        std::cerr << "the analytics module did not start\n";
        return 1;
    }

    std::static_pointer_cast<ExampleTracker>(TrackerRegistry::Get("ExampleTracker"))->LevelFinished(1, true);
    const bool drained = loop.RunUntil(
        [] {
            return AnalyticsModule::Instance()->HasStartupEnded() &&
                   AnalyticsModule::Instance()->PendingEventCount() == 0;
        },
        10.0);

    // The app's quit: the session ends and the events are uploaded.
    engine::AppLifecycle::NotifyQuitting();
    AnalyticsModule::SetScene(nullptr);
    std::cout << "sent everything: " << std::boolalpha << drained << "\n";
    std::cout << "log: " << AnalyticsLogPath().string() << "\n";
    return drained ? 0 : 1;
}
