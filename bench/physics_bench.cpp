// One physics step of 500 moving bodies through our layer (scene objects with Rigidbody2D and
// CircleCollider2D, transforms read before and written after the step, contacts gathered and
// delivered) against the same bodies in raw Box2D, in the same run. After the benchmark the
// per-step times are summarised: median and 99th percentile of each, and their ratios.
// Run: cmake --build build/release --target physics_bench && build/release/bench/physics_bench
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kBodies = 500;
constexpr int kSteps = 3000;
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.25f;

struct Start {
    float x, y, vx, vy;
};

// The same 500 starting positions and velocities for both runs: a 25 x 20 grid, random headings.
std::vector<Start> Starts() {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    std::vector<Start> starts;
    for (int i = 0; i < kBodies; ++i) {
        starts.push_back({static_cast<float>(i % 25) * 1.2f, static_cast<float>(i / 25) * 1.2f, speed(random),
                          speed(random)});
    }
    return starts;
}

std::vector<double> g_layerTimes;
std::vector<double> g_rawTimes;

// Our layer: scene objects with a body and a circle collider each.
struct LayerWorld {
    engine::Scene scene;
    engine::PhysicsWorld2D world;
    LayerWorld() {
        for (const Start& s : Starts()) {
            engine::SceneObject& object = scene.CreateObject("Body");
            object.SetPosition({s.x, s.y, 0.0f});
            auto& body = object.AddBehaviour<engine::Rigidbody2D>();
            object.AddBehaviour<engine::CircleCollider2D>(kRadius);
            body.SetVelocity({s.vx, s.vy});
        }
    }
    void Step() {
        world.Step(kStep);
        world.DeliverContacts();
    }
};

// The same bodies straight in Box2D, with the settings our layer gives them.
struct RawWorld {
    b2World world{b2Vec2(0.0f, 0.0f)};
    RawWorld() {
        for (const Start& s : Starts()) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.x, s.y);
            def.linearVelocity.Set(s.vx, s.vy);
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = kRadius;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
            b2MassData mass;
            body->GetMassData(&mass);
            mass.I *= 1.0f / mass.mass;
            mass.mass = 1.0f;
            body->SetMassData(&mass);
        }
    }
    void Step() { world.Step(kStep, 8, 3); }
};

template <typename StepFn>
double Timed(StepFn&& step) {
    const auto begin = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Both worlds step in turn within one iteration, so that a noisy machine slows both alike.
// The reported time is our layer's; the raw step's mean is a counter.
void BM_StepOurLayerAgainstRawBox2D(benchmark::State& state) {
    LayerWorld layer;
    RawWorld raw;
    g_layerTimes.clear();
    g_rawTimes.clear();
    double rawTotal = 0.0;
    bool layerFirst = true;
    for (auto _ : state) {
        double layerTime = 0.0;
        double rawTime = 0.0;
        if (layerFirst) {
            layerTime = Timed([&] { layer.Step(); });
            rawTime = Timed([&] { raw.Step(); });
        } else {
            rawTime = Timed([&] { raw.Step(); });
            layerTime = Timed([&] { layer.Step(); });
        }
        layerFirst = !layerFirst;
        state.SetIterationTime(layerTime);
        g_layerTimes.push_back(layerTime);
        g_rawTimes.push_back(rawTime);
        rawTotal += rawTime;
    }
    state.counters["raw_box2d_us"] = rawTotal / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_StepOurLayerAgainstRawBox2D)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMicrosecond);

double Percentile(std::vector<double> times, double fraction) {
    if (times.empty()) return 0.0;
    std::sort(times.begin(), times.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(times.size() - 1));
    return times[index];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_layerTimes.empty() || g_rawTimes.empty()) return 0;
    const double layerMedian = Percentile(g_layerTimes, 0.5);
    const double rawMedian = Percentile(g_rawTimes, 0.5);
    const double layerP99 = Percentile(g_layerTimes, 0.99);
    const double rawP99 = Percentile(g_rawTimes, 0.99);
    std::printf("\n%d bodies, %d steps each\n", kBodies, kSteps);
    std::printf("%-12s %12s %12s\n", "", "median (us)", "p99 (us)");
    std::printf("%-12s %12.1f %12.1f\n", "our layer", layerMedian * 1e6, layerP99 * 1e6);
    std::printf("%-12s %12.1f %12.1f\n", "raw Box2D", rawMedian * 1e6, rawP99 * 1e6);
    std::printf("%-12s %11.2fx %11.2fx   (aim: 1.30x / 1.50x)\n", "ratio", layerMedian / rawMedian,
                layerP99 / rawP99);
    return 0;
}
