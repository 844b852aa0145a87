// The event queue rewrites and flushes itself whole at every Save, so the cost of one Save grows
// with the queue (each entry's text is written once, when it joins the queue). "per_event" is the
// time of one Save divided by the number of queued events.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/platform/Preferences.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

namespace {

using namespace MirelModules::Analytics;

// A queued event as the module makes them: a few parameters and the session user properties.
const ParameterMap& EventData() {
    static const ParameterMap data{
        {"level", 12}, {"outcome", std::string("victory")}, {"seconds", 41.5}, {"ads", true}};
    return data;
}
const ParameterMap& UserData() {
    static const ParameterMap data = [] {
        ParameterMap properties;
        for (int i = 0; i < 16; ++i)
            properties["property_" + std::to_string(i)] = std::string("value-") + std::to_string(i);
        return properties;
    }();
    return data;
}
void EnqueueOne(TrackEventCacheDataQueue& queue) {
    queue.Enqueue("LEVEL_FINISHED", &EventData(), &UserData(), ETrackingEndpoint::AMPLITUDE);
}

TrackEventCacheDataQueue FilledQueue(std::int64_t entries) {
    TrackEventCacheDataQueue queue;
    for (std::int64_t i = 0; i < entries; ++i) EnqueueOne(queue);
    return queue;
}

void ReportPerEvent(benchmark::State& state) {
    state.counters["per_event"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_QueueSave_MemoryStore(benchmark::State& state) {
    engine::ScopedMemoryPreferences prefs;
    const TrackEventCacheDataQueue queue = FilledQueue(state.range(0));
    for (auto _ : state) queue.Save();
    ReportPerEvent(state);
}
BENCHMARK(BM_QueueSave_MemoryStore)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What the module does for each event raised during the attribution wait: one more entry, then a
// Save of the whole queue (an entry leaves as well, so the queue keeps its length).
void BM_QueueEnqueueAndSave_MemoryStore(benchmark::State& state) {
    engine::ScopedMemoryPreferences prefs;
    TrackEventCacheDataQueue queue = FilledQueue(state.range(0));
    for (auto _ : state) {
        queue.Dequeue();
        EnqueueOne(queue);
        queue.Save();
    }
}
BENCHMARK(BM_QueueEnqueueAndSave_MemoryStore)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// With the app's SQLite store, whose Save forces the write to disk.
void BM_QueueSave_SqliteStore(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "analytics_bench_prefs.sqlite";
    std::filesystem::remove(path);
    {
        auto store = engine::MakeSqlitePreferencesStore(path.string());
        engine::SetPreferences(store.get());
        const TrackEventCacheDataQueue queue = FilledQueue(state.range(0));
        for (auto _ : state) queue.Save();
        engine::SetPreferences(nullptr);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    ReportPerEvent(state);
}
BENCHMARK(BM_QueueSave_SqliteStore)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
