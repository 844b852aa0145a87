// Headless autoplay as fast as it plays: seeds 1 to 3, ten levels each, each a whole app from start
// to its last level line, drawing nothing. "x_real_time" is the game time played over the wall time
// it took (the aim is at least 2000); "x_cpu_time" the same over the process's CPU time, which a
// machine busy with other work, or a slow disk under the preferences store, does not stretch.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace {

namespace fs = std::filesystem;

struct Played {
    double gameSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    std::string error;
};

Played PlaySeed(std::uint32_t seed, int levels) {
    game::AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    const fs::path dataDir =
        fs::temp_directory_path() / ("siegepath-autoplay-bench-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    options.dataDir = dataDir.string();
    Played played;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    {
        game::SiegeApp app(options);
        std::ostringstream lines;
        app.SetOutput(lines);
        if (!app.Start()) {
            played.error = "the app did not start";
            return played;
        }
        app.Run();
        played.gameSeconds = app.Loop().GetTime().GameTime();
    }
    played.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    played.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    return played;
}

void BM_AutoplayThreeSeedsTenLevels(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    double game = 0;
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            const Played played = PlaySeed(seed, 10);
            if (!played.error.empty()) {
                state.SkipWithError(played.error.c_str());
                return;
            }
            game += played.gameSeconds;
            wall += played.wallSeconds;
            cpu += played.cpuSeconds;
        }
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = game / wall;
    state.counters["x_cpu_time"] = game / cpu;
}
BENCHMARK(BM_AutoplayThreeSeedsTenLevels)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
