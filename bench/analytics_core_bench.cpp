// The analytics module's dispatch, measured through the whole path a tracker's event takes: the
// notification, the trackers' hooks, the user properties, the endpoint switch and the Amplitude
// adapter (whose client here does nothing). Every dispatch logs two info lines; run with stderr
// sent to /dev/null so the terminal is not what is measured:
//   build/<dir>/bench/analytics_core_bench 2>/dev/null   (bench/run.sh does this)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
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
#include "modules/analytics/FirebaseAdapter.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/ServiceClients.h"
#include "modules/analytics/TrackEventCacheDataQueue.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/analytics/framework/UserDataLoader.h"
#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentTracker.h"

namespace {

using namespace MirelModules::Analytics;

class SilentAmplitude final : public IAmplitudeClient {
public:
    void SetLogging(bool) override {}
    void Init(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetTrackingOptions(const std::map<std::string, bool>&) override {}
    void ClearUserProperties() override {}
    void SetUserProperties(const ParameterMap& properties) override {
        benchmark::DoNotOptimize(properties.size());
    }
    void LogEvent(const std::string&, const ParameterMap* eventData, const std::string&) override {
        benchmark::DoNotOptimize(eventData);
    }
    void UploadEvents() override {}
    void LogRevenue(const std::string&, std::int32_t, double) override {}
};

constexpr const char* kSettings =
    R"({"amplitudeApiKey": "key", "enableFacebook": false, "enableAdjust": false,
    "maxWaitForInstallParameters": 1, "trackers": ["AnalyticsModuleTracker", "UserConsentTracker"]})";

// One app run with the module started; the attribution counts as received, so once the start-up
// is over events are dispatched at once. The preferences are kept in memory unless a store is given.
class StartedModule {
public:
    explicit StartedModule(engine::IPreferencesStore* store = nullptr)
        : m_settings(std::string(AnalyticsModuleSettings::RESOURCE_PATH), std::string(kSettings)),
          m_loop(m_scene, m_time) {
        if (store) engine::SetPreferences(store);
        engine::MainThread::BindToCurrentThread();
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
        ServiceClients::SetAmplitude(&m_amplitude);
        AnalyticsModuleTracker::Register();
        MirelModules::UserConsent::UserConsentTracker::Register();
        TrackerRegistry::ForgetInstances();
        FirebaseAdapter::ResetClassState();
        MirelModules::UserConsent::UserConsentModule::Reset();
        InstallParameters record = UserDataLoader::Load<InstallParameters>(InstallParameters::PREFS_KEY);
        AdjustAttribution attribution;
        attribution.network = "Organic";
        record.UpdateWithAdjustAttribution(attribution);
    }
    ~StartedModule() {
        engine::async::DiscardMainThreadWork();
        ServiceClients::SetAmplitude(nullptr);
        engine::SetPreferences(&m_prefs.Store());
    }

    void Start() {
        AnalyticsModule::SetScene(&m_scene);
        AnalyticsModule::Initialize();
    }
    void Frame() { m_loop.RunFrame(1.0 / 60.0); }

private:
    engine::ScopedMemoryPreferences m_prefs;
    engine::Resources::ScopedOverride m_settings;
    SilentAmplitude m_amplitude;
    engine::Time m_time{engine::Time::Mode::Virtual};
    engine::Scene m_scene;
    engine::FrameLoop m_loop;
};

ParameterMap TenParameters() {
    ParameterMap data;
    for (int i = 0; i < 4; ++i) data["count_" + std::to_string(i)] = std::int32_t{i};
    for (int i = 0; i < 3; ++i) data["name_" + std::to_string(i)] = std::string("value-") + std::to_string(i);
    data["ratio"] = 0.75f;
    data["seconds"] = 41.5;
    data["won"] = true;
    return data;
}

void DispatchTenParameterEvents(benchmark::State& state, engine::IPreferencesStore* store) {
    StartedModule run(store);
    run.Start();
    for (int i = 0; i < 3; ++i) run.Frame();
    if (!AnalyticsModule::IsInitialized() || AnalyticsModule::Instance()->PendingEventCount() != 0) {
        state.SkipWithError("the module did not reach its steady state");
        return;
    }
    const ParameterMap data = TenParameters();
    const std::string name = "LEVEL_FINISHED";
    for (auto _ : state) {
        AScriptableTracker::OnEventTracked().Raise(name, &data, ETrackingEndpoint::AMPLITUDE);
    }
}

void BM_DispatchAmplitudeEventWithTenParameters(benchmark::State& state) {
    DispatchTenParameterEvents(state, nullptr);
}
BENCHMARK(BM_DispatchAmplitudeEventWithTenParameters)->Unit(benchmark::kMicrosecond);

// The same with the app's SQLite store: the session record is written (one committed transaction)
// at every event.
void BM_DispatchAmplitudeEventWithTenParameters_SqliteStore(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "analytics_core_bench_prefs.sqlite";
    const auto removeFiles = [&] {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    };
    removeFiles();
    {
        auto store = engine::MakeSqlitePreferencesStore(path.string());
        DispatchTenParameterEvents(state, store.get());
    }
    removeFiles();
}
BENCHMARK(BM_DispatchAmplitudeEventWithTenParameters_SqliteStore)->Unit(benchmark::kMicrosecond);

// A backlog of held events sent one per frame after the start-up; the time is the start-up plus the
// frames until the queue is empty (each frame saves the rest of the queue to the store).
void BM_DrainHeldEvents(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const ParameterMap data = TenParameters();
    ParameterMap userData;
    for (int i = 0; i < 16; ++i)
        userData["property_" + std::to_string(i)] = std::string("value-") + std::to_string(i);
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<StartedModule>();
        TrackEventCacheDataQueue backlog;
        for (int i = 0; i < count; ++i)
            backlog.Enqueue("HELD", &data, &userData, ETrackingEndpoint::AMPLITUDE);
        backlog.Save();
        state.ResumeTiming();

        run->Start();
        int frames = 0;
        while ((!AnalyticsModule::Instance() || AnalyticsModule::Instance()->PendingEventCount() > 0) &&
               frames < count + 600) {
            run->Frame();
            ++frames;
        }
        if (AnalyticsModule::Instance()->PendingEventCount() != 0)
            state.SkipWithError("the queue was not drained");

        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrainHeldEvents)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
