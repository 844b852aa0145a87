// The Amplitude sender: its CPU time per event beside the cost of writing the same calls to
// analytics.jsonl (the floor, measured in the same run), events per second to the collector on
// loopback, and the frames of draining a 10,000-event backlog, each against its 1 ms share.
//
// The store is SQLite in a scratch folder, as the game's; the log goes to /dev/null.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WebRequest.h"
#include "modules/analytics/AmplitudeHttpClient.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/analytics/InsertId.h"
#include "modules/analytics/ServiceClients.h"
#include "tests/support/FakeWebTransport.h"
#include "tools/mirel_analytics/AnalyticsCollector.h"
#include "tools/mirel_analytics/CollectorServer.h"

namespace {

using namespace MirelModules::Analytics;
namespace fs = std::filesystem;

// CPU time of this thread: a frame's share is what the sender computes, not the time the machine
// gives other processes meanwhile.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

fs::path ScratchDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The game's store in a scratch folder, installed while this lives.
class ScratchStore {
public:
    explicit ScratchStore(const fs::path& dir)
        : m_store(engine::MakeSqlitePreferencesStore((dir / "preferences.sqlite").string())) {
        engine::SetPreferences(m_store.get());
    }
    ~ScratchStore() { engine::SetPreferences(nullptr); }

private:
    std::unique_ptr<engine::IPreferencesStore> m_store;
};

const ParameterMap& EventData() {
    static const ParameterMap data = [] {
        ParameterMap map;
        for (int i = 0; i < 4; ++i) map["count_" + std::to_string(i)] = i;
        for (int i = 0; i < 3; ++i)
            map["name_" + std::to_string(i)] = std::string("value-") + std::to_string(i);
        map["ratio"] = 0.75f;
        map["seconds"] = 41.5;
        map["won"] = true;
        return map;
    }();
    return data;
}

const ParameterMap& UserProperties() {
    static const ParameterMap properties = [] {
        ParameterMap map;
        for (int i = 0; i < 20; ++i)
            map["property_" + std::to_string(i)] = std::string("value-") + std::to_string(i);
        map["session"] = 3;
        return map;
    }();
    return properties;
}

// One event as the adapter hands it to a client: the user properties set again, then the event.
void OneEvent(IAmplitudeClient& client, const std::string& insertId) {
    client.ClearUserProperties();
    client.SetUserProperties(UserProperties());
    client.LogEvent("LEVEL_FINISHED", &EventData(), insertId);
}

// The floor: the desktop client writing the event's calls to analytics.jsonl.
void BM_Floor_EventWrittenToAnalyticsLog(benchmark::State& state) {
    const fs::path dir = ScratchDir("sender_bench_floor");
    const engine::LogCapture quiet;
    SetAnalyticsServer(std::string());
    SetDataDirectory(dir);
    ServiceClients::SetAmplitude(nullptr);
    auto& client = ServiceClients::Amplitude();
    client.Init("key");
    const std::string insertId = NewInsertId();
    for (auto _ : state) OneEvent(client, insertId);
    SetDataDirectory({});
    SetAnalyticsServer(std::nullopt);
    fs::remove_all(dir);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Floor_EventWrittenToAnalyticsLog)->Unit(benchmark::kMicrosecond);

// The sender's CPU per event with `perFrame` events raised in each frame: the event line, the
// outbox and its writes to the store, the batches and their answers (a service that accepts at
// once, in-process, so the time is the sender's own), and the store's commit at the frame's end.
void SenderPerEvent(benchmark::State& state, int perFrame, bool sqlite = true) {
    const fs::path dir = ScratchDir("sender_bench_cpu");
    const engine::LogCapture quiet;
    {
        std::optional<ScratchStore> store;
        std::optional<engine::ScopedMemoryPreferences> memory;
        if (sqlite)
            store.emplace(dir);
        else
            memory.emplace();
        engine::FakeWebTransport accepting([](const engine::FakeWebCall&) {
            return engine::FakeWebAnswer::Text(R"({"code":200,"events_ingested":1})");
        });
        const engine::ScopedWebTransport installed(accepting);
        AmplitudeHttpClient client("http://127.0.0.1:1/2/httpapi");
        client.Init("key");
        const std::string insertId = NewInsertId();
        for (auto _ : state) {
            for (int i = 0; i < perFrame; ++i) OneEvent(client, insertId);
            engine::WebRequests::Poll();
            engine::Preferences().CommitFrame();
            accepting.ClearCalls();
        }
        state.SetItemsProcessed(state.iterations() * perFrame);
    }
    fs::remove_all(dir);
}

void BM_Sender_OneEventAFrame(benchmark::State& state) { SenderPerEvent(state, 1); }
BENCHMARK(BM_Sender_OneEventAFrame)->Unit(benchmark::kMicrosecond);

void BM_Sender_TenEventsAFrame(benchmark::State& state) { SenderPerEvent(state, 10); }
BENCHMARK(BM_Sender_TenEventsAFrame)->Unit(benchmark::kMicrosecond);

// The same with the store in memory: the sender's own share, without SQLite's writes.
void BM_Sender_OneEventAFrame_StoreInMemory(benchmark::State& state) { SenderPerEvent(state, 1, false); }
BENCHMARK(BM_Sender_OneEventAFrame_StoreInMemory)->Unit(benchmark::kMicrosecond);

// `count` events stored by an earlier run, then a new sender drains them to the collector over
// loopback, polled as a frame loop polls (a frame every millisecond at most). Reports the events
// per second and the CPU time the sender took in its slowest frame and in its slowest 1 % (the
// poll: its step, libcurl, the answer's handling, the store's writes and the frame's commit of
// them, as the frame loop makes it) against the 1 ms share, and
// the slowest frame by the wall clock (which also counts the machine's other work).
// `sqlite`: the game's store; otherwise one in memory, which leaves the sender's own share.
// The frames of one drain, as CPU and wall milliseconds each.
struct DrainFrames {
    std::vector<double> cpuMs;
    double slowestWallMs = 0.0;

    void Run(AmplitudeSender& sender) {
        while (sender.Pending() > 0) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            engine::WebRequests::Poll();
            engine::Preferences().CommitFrame();
            cpuMs.push_back(ThreadCpuMs() - cpuStart);
            slowestWallMs = std::max(
                slowestWallMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_until(start + std::chrono::milliseconds(1));
        }
    }
    void Report(benchmark::State& state) {
        std::sort(cpuMs.begin(), cpuMs.end());
        state.counters["cpu_slowest_frame_ms"] = cpuMs.empty() ? 0.0 : cpuMs.back();
        state.counters["cpu_p99_frame_ms"] = cpuMs.empty() ? 0.0 : cpuMs[cpuMs.size() * 99 / 100];
        state.counters["wall_slowest_frame_ms"] = slowestWallMs;
        state.counters["frames"] =
            benchmark::Counter(static_cast<double>(cpuMs.size()), benchmark::Counter::kAvgIterations);
    }
};

// What an earlier run left unsent: `count` events stored by a client that could not reach its server.
void StoreBacklog(int count) {
    AmplitudeHttpClient offline("http://127.0.0.1:1/2/httpapi");
    offline.Init("key");
    for (int i = 0; i < count; ++i) OneEvent(offline, NewInsertId());
    offline.UploadEvents();
    offline.Sender()->Step();
    engine::Preferences().CommitFrame();
}

void DrainToCollector(benchmark::State& state, int count, bool sqlite) {
    const fs::path dir = ScratchDir("sender_bench_drain");
    const engine::LogCapture quiet;
    MirelTools::AnalyticsCollector collector(dir / "collected");
    MirelTools::CollectorServer server(collector, {});
    if (server.Start(0) == 0) {
        state.SkipWithError("the collector cannot listen");
        return;
    }
    DrainFrames frames;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        std::optional<ScratchStore> store;
        std::optional<engine::ScopedMemoryPreferences> memory;
        if (sqlite)
            store.emplace(dir / "data");
        else
            memory.emplace();
        StoreBacklog(count);
        state.ResumeTiming();

        AmplitudeSender sender(server.Endpoint(), "key");
        frames.Run(sender);

        state.PauseTiming();
        store.reset();
        memory.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    frames.Report(state);
    fs::remove_all(dir);
}

void BM_Loopback_DrainTenThousandEvents(benchmark::State& state) { DrainToCollector(state, 10000, true); }
BENCHMARK(BM_Loopback_DrainTenThousandEvents)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Loopback_DrainTenThousandEvents_StoreInMemory(benchmark::State& state) {
    DrainToCollector(state, 10000, false);
}
BENCHMARK(BM_Loopback_DrainTenThousandEvents_StoreInMemory)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// A floor for the sender's store writes: a frame whose one write is a segment's text (12 events of
// about 1.4 KB, half a segment), committed, to the same SQLite store.
void BM_Floor_StoreWriteOfHalfASegment(benchmark::State& state) {
    const fs::path dir = ScratchDir("sender_bench_store");
    {
        const ScratchStore store(dir);
        const std::string text(12 * 1400, 'e');
        for (auto _ : state) {
            engine::Preferences().SetString("segment", text);
            engine::Preferences().CommitFrame();
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_Floor_StoreWriteOfHalfASegment)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
