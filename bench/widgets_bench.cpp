// Per-frame cost of the value labels: one value read, one concatenation and one label write each.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "screens/widgets/FloatValueLabel.h"
#include "screens/widgets/IntValueLabel.h"
#include "screens/widgets/WidgetsController.h"
#include "vocabulary/TypeVariable.h"

namespace {

void BM_ValueLabelFrames(benchmark::State& state) {
    engine::MainThread::BindToCurrentThread();
    engine::Time time{engine::Time::Mode::Virtual};
    engine::Scene scene;
    engine::FrameLoop loop{scene, time};
    game::IntVariable level(12);
    game::FloatVariable speed(1.25f);
    std::vector<engine::Ref<game::Widget>> widgets;
    for (int i = 0; i < state.range(0); ++i) {
        auto& object = scene.CreateObject("Widget");
        auto& label = object.AddBehaviour<engine::Label>();
        // Even indices get an integer label and odd ones a float label, so an argument of 64
        // builds 32 of each, while an argument of 1 builds a single integer label and no float
        // label.
        if (i % 2 == 0) {
            widgets.emplace_back(&object.AddBehaviour<game::IntValueLabel>(&label, "Level ", &level));
        } else {
            widgets.emplace_back(&object.AddBehaviour<game::FloatValueLabel>(&label, "Speed ", &speed));
        }
    }
    scene.CreateObject("Widgets").AddBehaviour<game::WidgetsController>(widgets);
    for (auto _ : state) {
        // The integer labels share this variable, so each frame they face a new number, 13 in the
        // first pass, then 14. The float variable stays at 1.25 throughout.
        level.SetValue(level.GetValue() + 1);
        loop.RunFrame(1.0 / 60.0);
    }
    // Counts one item per label per frame, so 100 iterations with 64 labels make 6400 items and
    // the rates of both arguments compare per label.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValueLabelFrames)->Arg(1)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
