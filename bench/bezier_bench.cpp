// Sampling cubic curves: the evaluator alone and a path behaviour refilling its point list.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/core/Scene.h"
#include "input/bezier/BezierCurve.h"
#include "input/bezier/BezierPath.h"

namespace {

// The first benchmark evaluates one fixed curve at a moving t, stepping by 0.001 and wrapping once
// t reaches 1, so the input changes from call to call. The second builds four scene objects as
// control points and has one path sample them again in each iteration.
void BM_BezierGetPoint(benchmark::State& state) {
    const engine::Vec3 p0{0, 0, 0}, p1{0, 4, 0}, p2{4, 4, 0}, p3{4, 0, 0};
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::BezierCurve::GetPoint(p0, p1, p2, p3, t));
        t = t >= 1.0f ? 0.0f : t + 0.001f;
    }
}
BENCHMARK(BM_BezierGetPoint);

void BM_BezierPathSample(benchmark::State& state) {
    engine::Scene scene;
    std::array<engine::SceneObject*, 4> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = &scene.CreateObject("P");
        points[i]->SetPosition({static_cast<float>(i), static_cast<float>(i % 2), 0.0f});
    }
    auto& path = scene.CreateObject("Path").AddBehaviour<game::BezierPath>(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(path.GetBezierCurve(points).data());
    // The item count is one more than the path's argument, so Arg(20) counts 21 items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_BezierPathSample)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
