// The analytics module's dispatch, measured through the whole path a tracker's event takes: the
// notification, the trackers' hooks, the user properties, the endpoint switch and the Amplitude
// adapter (whose client here does nothing). Every dispatch logs two info lines; run with stderr
// sent to /dev/null so the terminal is not what is measured:
//   build/<dir>/bench/analytics_core_bench 2>/dev/null   (bench/run.sh does this)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/AnalyticsBenchModule.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/ServiceClients.h"

namespace {

using namespace MirelModules::Analytics;
using analytics_bench::StartedModule;
using analytics_bench::TenParameters;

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

// The Amplitude client that does nothing, in place while alive.
class SilentAmplitudeInstalled {
public:
    SilentAmplitudeInstalled() { ServiceClients::SetAmplitude(&m_client); }
    ~SilentAmplitudeInstalled() { ServiceClients::SetAmplitude(nullptr); }
    SilentAmplitudeInstalled(const SilentAmplitudeInstalled&) = delete;
    SilentAmplitudeInstalled& operator=(const SilentAmplitudeInstalled&) = delete;

private:
    SilentAmplitude m_client;
};

void DispatchTenParameterEvents(benchmark::State& state, engine::IPreferencesStore* store) {
    const SilentAmplitudeInstalled amplitude;
    StartedModule run(store);
    if (!run.StartToSteadyState()) {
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
    const SilentAmplitudeInstalled amplitude;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<StartedModule>();
        analytics_bench::HoldEvents(count);
        state.ResumeTiming();

        if (!run->StartAndDrain(count + 600)) state.SkipWithError("the queue was not drained");

        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrainHeldEvents)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
