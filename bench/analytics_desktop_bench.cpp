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

#include "bench/AnalyticsBenchModule.h"
#include "engine/platform/Log.h"
#include "modules/analytics/DesktopServiceClients.h"

namespace {

using namespace MirelModules::Analytics;
using analytics_bench::StartedModule;
using analytics_bench::TenParameters;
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

// The desktop clients write into the folder while this is alive.
class DataDirectoryInUse {
public:
    explicit DataDirectoryInUse(const fs::path& directory) { SetDataDirectory(directory); }
    ~DataDirectoryInUse() { SetDataDirectory({}); }
    DataDirectoryInUse(const DataDirectoryInUse&) = delete;
    DataDirectoryInUse& operator=(const DataDirectoryInUse&) = delete;
};

void DispatchToDesktopClient(benchmark::State& state, const char* logName) {
    const fs::path dir = ScratchDir();
    fs::remove_all(dir / "data");
    const LogTo log(logName ? dir / logName : fs::path("/dev/null"));
    {
        const DataDirectoryInUse directory(dir / "data");
        StartedModule run;
        if (!run.StartToSteadyState()) {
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
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "data");
        auto directory = std::make_unique<DataDirectoryInUse>(dir / "data");
        auto run = std::make_unique<StartedModule>();
        analytics_bench::HoldEvents(1000);
        state.ResumeTiming();

        if (!run->StartAndDrain(1600)) state.SkipWithError("the queue was not drained");

        state.PauseTiming();
        run.reset();
        directory.reset();
        state.ResumeTiming();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_DrainThousandQueuedEventsToDesktopClient)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
