// One battle frame of the desktop build as the app steps it (update, physics and drawing in SDL's
// software renderer at 540x960): the desktop's side of the browser build's frame benchmark
// (bench/web/page_bench.mjs), which plays the same frames in Chromium.
//
//   BM_BattleFrameStep   the 300 frames after 14 s of the first level of seed 3, one per iteration;
//                        counters p50_us and p90_us
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "HeadlessBenchApp.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace {

// The window the page benchmark times too: frames from this game time on.
constexpr double kBattleFrom = 14.0;
constexpr int kFrames = 300;

void BM_BattleFrameStep(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    game::AppOptions options = bench::HeadlessOptions("step");
    options.autoplay = true;
    bench::HeadlessBenchApp run(options);
    if (!run.Start(state)) return;
    game::SiegeApp& app = run.App();
    while (app.Loop().GetTime().GameTime() < kBattleFrom) {
        if (!app.Step()) {
            state.SkipWithError("the level ended before the battle frames");
            return;
        }
    }
    app.SetDrawsEveryFrame(true);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!app.Step()) {
            state.SkipWithError("the level ended among the battle frames");
            break;
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    app.Finish();
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}
BENCHMARK(BM_BattleFrameStep)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
