// The path tool's frame during a held stroke: one distance test, at most one append and one write of
// the line's new last position. The cost of a frame should not grow with the points already drawn.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/input/InputState.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "input/DrawPath.h"
#include "modules/game_configuration/Config.h"
#include "vocabulary/Signals.h"

namespace {

using MirelModules::GameConfiguration::Config;

constexpr const char* kConfigPath = "Bench/PathConfig";

class BenchInstaller final : public engine::Behaviour {
public:
    void Inject(engine::di::Container& container) override {
        auto& bus = container.BindNew<engine::di::SignalBus>();
        bus.DeclareSignal<game::LevelStartedSignal>();
        bus.DeclareSignal<game::TroopFormationSelectedPopupSignal>();
        container.BindInstance<Config>(GetScene().FindFirst<Config>(true));
    }
};

// One frame of input: the pointer held at `screen`.
void HeldFrame(engine::InputState& input, engine::Vec2 screen) {
    input.BeginFrame();
    input.PointerMove(engine::InputState::kPrimaryFinger, screen);
}

void BM_DrawPathHeldFrame(benchmark::State& state) {
    engine::Resources::ScopedOverride configText(
        kConfigPath, R"({"variant":"bench","settings":[{"id":"main","botAiDrawPath":false}],"weapons":[]})");
    engine::InputState input;
    engine::Input::SetCurrent(&input);
    engine::Scene scene;
    game::DrawPath* path = nullptr;
    scene.Build([&] {
        scene.CreateObject("SceneContext").AddBehaviour<BenchInstaller>();
        scene.CreateObject("Config").AddBehaviour<Config>(kConfigPath);
        scene.CreateObject("MainCamera").AddBehaviour<engine::Camera>();
        auto& line = scene.CreateObject("Line").AddBehaviour<engine::LineRenderer>();
        path = &scene.CreateObject("DrawPath").AddBehaviour<game::DrawPath>();
        path->SetLineRenderer(&line);
        path->SetDistanceDelta(0.0f);  // every frame keeps its sample
    });
    scene.Container().Resolve<engine::di::SignalBus>().Fire(game::TroopFormationSelectedPopupSignal{});

    input.BeginFrame();
    input.PointerDown(engine::InputState::kPrimaryFinger, {10, 10});
    path->Update();
    float x = 10.0f;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        HeldFrame(input, {x += 0.01f, 10});
        path->Update();
    }
    for (auto _ : state) {
        HeldFrame(input, {x += 0.01f, 10});
        path->Update();
    }
    benchmark::DoNotOptimize(path->StrokePoints().size());
    engine::Input::SetCurrent(nullptr);
}
BENCHMARK(BM_DrawPathHeldFrame)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
