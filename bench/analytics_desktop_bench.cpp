// One event through the analytics module to the desktop clients, which write every call as one JSON
// line to analytics.jsonl: the notification, the trackers' hooks, the user properties, the endpoint
// switch, the Amplitude adapter and the three lines its calls write. Every dispatch also logs two
// info lines, routed as the game routes its log, to /dev/null or to a file for the benchmarks that
// say so, and handed to the system after the events as the end of a frame does.
//
// Floors measured in the same run: writing one such JSON line to a file (formatting and the write),
// and the same three times handed to the system at once, as the client writes an event's three.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/analytics/FirebaseAdapter.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/TrackEventCacheDataQueue.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/analytics/framework/UserDataLoader.h"
#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentTracker.h"

namespace {

using namespace MirelModules::Analytics;
namespace fs = std::filesystem;

fs::path ScratchDir() {
    const fs::path dir =
        fs::temp_directory_path() / ("analytics_desktop_bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// Routes the platform log as the game does (every line to the log file, the terminal only warnings
// and errors) with the file at `path`, until destroyed.
class LogTo {
public:
    explicit LogTo(const fs::path& path) : m_terminal(std::fopen("/dev/null", "w")) {
        engine::RouteLog({.filePath = path.string(),
                          .terminalLevel = engine::LogLevel::Warning,
                          .terminal = m_terminal,
                          .colour = false});
    }
    ~LogTo() {
        engine::RouteLog(engine::LogRouting{});
        std::fclose(m_terminal);
    }
    LogTo(const LogTo&) = delete;
    LogTo& operator=(const LogTo&) = delete;

private:
    std::FILE* m_terminal;
};

constexpr const char* kSettings =
    R"({"amplitudeApiKey": "key", "enableFacebook": false, "enableAdjust": false,
    "maxWaitForInstallParameters": 1, "trackers": ["AnalyticsModuleTracker", "UserConsentTracker"]})";

// One app run with the module started on the desktop clients, writing into `dataDir`; the
// attribution counts as received, so after the start-up events are dispatched at once.
class StartedModule {
public:
    explicit StartedModule(const fs::path& dataDir)
        : m_settings(std::string(AnalyticsModuleSettings::RESOURCE_PATH), std::string(kSettings)),
          m_loop(m_scene, m_time) {
        engine::MainThread::BindToCurrentThread();
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
        SetDataDirectory(dataDir);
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
        AnalyticsModule::SetScene(nullptr);
        SetDataDirectory({});
    }

    void Start() {
        AnalyticsModule::SetScene(&m_scene);
        AnalyticsModule::Initialize();
    }
    void Frame() { m_loop.RunFrame(1.0 / 60.0); }

private:
    engine::ScopedMemoryPreferences m_prefs;
    engine::Resources::ScopedOverride m_settings;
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

void DispatchToDesktopClient(benchmark::State& state, const char* logName) {
    const fs::path dir = ScratchDir();
    fs::remove_all(dir / "data");
    const LogTo log(logName ? dir / logName : fs::path("/dev/null"));
    {
        StartedModule run(dir / "data");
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
            engine::Log::FlushWhenDue();  // as the end of the frame the event was raised in does
        }
    }
    fs::remove_all(dir);
}

void BM_EventToDesktopClient_LogToDevNull(benchmark::State& state) {
    DispatchToDesktopClient(state, nullptr);
}
BENCHMARK(BM_EventToDesktopClient_LogToDevNull)->Unit(benchmark::kMicrosecond);

void BM_EventToDesktopClient_LogToFile(benchmark::State& state) {
    DispatchToDesktopClient(state, "bench.log");
}
BENCHMARK(BM_EventToDesktopClient_LogToFile)->Unit(benchmark::kMicrosecond);

// The least a desktop client call can cost: one JSON line with the event's ten parameters,
// formatted and appended to a file that stays open.
void AppendLines(benchmark::State& state, int linesPerIteration) {
    const fs::path dir = ScratchDir();
    const fs::path path = dir / "floor.jsonl";
    std::FILE* file = std::fopen(path.c_str(), "a");
    nlohmann::ordered_json line = {
        {"service", "Amplitude"}, {"call", "LogEvent"}, {"eventName", "LEVEL_FINISHED"}};
    for (int i = 0; i < 4; ++i) line["eventData"]["count_" + std::to_string(i)] = i;
    for (int i = 0; i < 3; ++i) line["eventData"]["name_" + std::to_string(i)] = "value-" + std::to_string(i);
    line["eventData"]["ratio"] = 0.75;
    line["eventData"]["seconds"] = 41.5;
    line["eventData"]["won"] = true;
    for (auto _ : state) {
        for (int i = 0; i < linesPerIteration; ++i) {
            const std::string text = line.dump();
            std::fwrite(text.data(), 1, text.size(), file);
            std::fputc('\n', file);
        }
        std::fflush(file);
    }
    std::fclose(file);
    fs::remove_all(dir);
}

void BM_Floor_OneJsonLineAppended(benchmark::State& state) { AppendLines(state, 1); }
BENCHMARK(BM_Floor_OneJsonLineAppended)->Unit(benchmark::kMicrosecond);

void BM_Floor_ThreeJsonLinesAppended(benchmark::State& state) { AppendLines(state, 3); }
BENCHMARK(BM_Floor_ThreeJsonLinesAppended)->Unit(benchmark::kMicrosecond);

// 1,000 events held from an earlier run, sent one per frame to the desktop clients after the
// start-up; the time is the start-up plus the frames until the queue is empty (each frame saves the
// rest of the queue). The log goes to /dev/null.
void BM_DrainThousandQueuedEventsToDesktopClient(benchmark::State& state) {
    const fs::path dir = ScratchDir();
    const LogTo log("/dev/null");
    const ParameterMap data = TenParameters();
    ParameterMap userData;
    for (int i = 0; i < 16; ++i)
        userData["property_" + std::to_string(i)] = std::string("value-") + std::to_string(i);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "data");
        auto run = std::make_unique<StartedModule>(dir / "data");
        TrackEventCacheDataQueue backlog;
        for (int i = 0; i < 1000; ++i)
            backlog.Enqueue("HELD", &data, &userData, ETrackingEndpoint::AMPLITUDE);
        backlog.Save();
        state.ResumeTiming();

        run->Start();
        int frames = 0;
        while ((!AnalyticsModule::Instance() || AnalyticsModule::Instance()->PendingEventCount() > 0) &&
               frames < 1600) {
            run->Frame();
            ++frames;
        }
        if (AnalyticsModule::Instance()->PendingEventCount() != 0)
            state.SkipWithError("the queue was not drained");

        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_DrainThousandQueuedEventsToDesktopClient)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
