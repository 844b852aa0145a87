// What a frame of the match costs to draw in SDL's software renderer at 540 x 960, against a floor
// measured in the same run: the same frame's own SDL calls, recorded as the frame made them and made
// again straight to SDL (RenderDevice::ReplayRecording: the same textures at the same sizes, turns,
// colours, blend modes, clips and order), so the floor is what SDL itself spends on the pixels and
// the ratio is what our drawing adds to it. Also the time from start-up to the first frame.
//
//   BM_BattleFrame/0         the authored battle, 14 s into the first level of seed 3
//   BM_BattleFrame/500       the same with 500 more soldiers a side standing on the field
//   BM_StartToFirstFrame     a headless app from nothing to its first drawn frame, art included
//   BM_LoadDrawing/0         loading one shipped drawing (read, judged, parsed, drawn once small)
//   BM_LoadDrawing/1         loading a 2 KB chain of <use> references that would instance ten
//                            million elements: refused from its text ("vs_shipped": its ratio to /0)
// Each frame benchmark reports its renderer count ("renderers"), the SDL calls of its frame
// ("sdl_calls"), the floor measured right after it ("floor_us") and its ratio to it ("vs_floor").
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "HeadlessBenchApp.h"
#include "battle/scene/GameAssets.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SvgDrawing.h"

namespace {

namespace fs = std::filesystem;

int DrawnRenderers(const engine::Scene& scene) {
    int count = 0;
    for (const auto* renderer : scene.FindAll<engine::Renderer2D>()) count += renderer->IsActiveAndEnabled();
    return count;
}

// Microseconds per replay of the device's recorded frame, over enough replays to be steady.
double ReplayMicros(engine::RenderDevice& device) {
    constexpr int kFrames = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) device.ReplayRecording();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           kFrames;
}

void BM_BattleFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    game::AppOptions options = bench::HeadlessOptions("frame");
    options.autoplay = true;
    options.levels = 1;
    // 14 s of frames: the autoplayer is well into the first battle by then.
    options.frames = 14 * 60;
    bench::HeadlessBenchApp run(options);
    if (!run.Start(state)) return;
    game::SiegeApp& app = run.App();
    app.Run();
    engine::Scene& scene = app.GetScene();
    const int extra = static_cast<int>(state.range(0));
    if (extra > 0) {
        game::GameAssets& assets = app.Assets();
        const std::pair<const std::vector<engine::Template>*, float> sides[] = {
            {&assets.FormationsBlue(), -4.0f}, {&assets.FormationsRed(1), 4.0f}};
        for (const auto& [templates, y0] : sides) {
            int soldiers = 0;
            for (int i = 0; soldiers < extra; ++i) {
                const auto& recipe = (*templates)[static_cast<std::size_t>(i) % templates->size()];
                auto& formation = scene.Instantiate(recipe);
                const float row = static_cast<float>(i / 8) * 0.4f;
                formation.SetPosition({-3.5f + static_cast<float>(i % 8), y0 + (y0 > 0 ? row : -row), 0});
                soldiers += static_cast<int>(formation.Children().size());
            }
        }
    }
    auto device = engine::RenderDevice::CreateOffscreen(540, 960);
    engine::RenderSystem renderer(*device);
    renderer.RenderFrame(scene);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) renderer.RenderFrame(scene);
    const double frameMicros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    // The floor is the same frame's SDL calls, made again bare in the same run, right after.
    device->StartRecording();
    renderer.RenderFrame(scene);
    state.counters["sdl_calls"] = static_cast<double>(device->StopRecording());
    state.counters["renderers"] = DrawnRenderers(scene);
    state.counters["floor_us"] = ReplayMicros(*device);
    state.counters["vs_floor"] = frameMicros / state.counters["floor_us"];
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_StartToFirstFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    for (auto _ : state) {
        engine::ArtLibrary::Clear();
        game::AppOptions options = bench::HeadlessOptions("start");
        options.frames = 1;
        bench::HeadlessBenchApp run(options);
        if (!run.Start(state)) return;
        run.App().Run();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

double LoadMicros(const fs::path& file, int times) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        try {
            benchmark::DoNotOptimize(engine::SvgDrawing::Load(file));
        } catch (const engine::ArtLoadError&) {
        }
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           times;
}

void BM_LoadDrawing(benchmark::State& state) {
    const fs::path shipped = fs::path(SIEGE_RESOURCE_DIR) / "Art" / "Obstacles" / "Rock.svg";
    fs::path file = shipped;
    if (state.range(0) == 1) {
        file = fs::temp_directory_path() / ("siegepath-bench-chain-" + std::to_string(::getpid()) + ".svg");
        std::string text =
            R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
            R"(width="10" height="10"><defs><rect id="l0" width="1" height="1"/>)";
        for (int level = 1; level <= 7; ++level) {
            text += "<g id=\"l" + std::to_string(level) + "\">";
            for (int i = 0; i < 10; ++i) text += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
            text += "</g>";
        }
        std::ofstream(file) << text << "</defs><use xlink:href=\"#l7\"/></svg>";
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(engine::SvgDrawing::Load(file));
        } catch (const engine::ArtLoadError&) {
        }
    }
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["vs_shipped"] = micros / LoadMicros(shipped, 200);
    if (file != shipped) fs::remove(file);
}
BENCHMARK(BM_LoadDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
