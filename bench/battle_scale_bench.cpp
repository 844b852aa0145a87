// Battle frames at scale: the stress scene (--army N) played by the autoplayer through the real game
// scene, headless and drawing nothing, N soldiers a side. Each figure is one battle: the frames from
// a second into the battle (the armies have set off) are timed one by one (p50, p99 and the worst
// frame, in microseconds).
//
// Beside each, the floor: Box2D's own step (b2World::Step) inside those same frames, timed around
// the call by the physics world, so it steps exactly the bodies, contacts and velocities the game
// has. "vs_box2d" is the mean frame over the mean time in Box2D's step; "worst_step_us" is Box2D's
// single worst step, the floor of the worst frame.
//
// What makes a step's spike: "most_refits" is the largest number of broad-phase boxes Box2D made
// anew in one frame (each is paired again with everything it overlaps), "mean_refits" the mean;
// they are counted between the timed frames and, unlike the times, do not vary with the machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "battle/GameWorld.h"
#include "battle/scene/GameAssets.h"
#include "drivers/Autoplayer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace {

constexpr int kBattleFrames = 400;
constexpr float kFixedStep = 0.02f;

struct FrameTimes {
    std::vector<double> micros;
    void Report(benchmark::State& state) const {
        std::vector<double> sorted = micros;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double p) {
            if (sorted.empty()) return 0.0;
            const auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size()));
            return sorted[std::min(rank, sorted.size() - 1)];
        };
        state.counters["p50_us"] = at(50);
        state.counters["p99_us"] = at(99);
        state.counters["worst_us"] = sorted.empty() ? 0.0 : sorted.back();
        state.counters["frames"] = static_cast<double>(sorted.size());
    }
};

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// The armies set off a moment after the battle starts: at its very start every body still sleeps.
constexpr int kSettleFrames = 50;

struct Battle {
    FrameTimes game;
    FrameTimes box2d;  // Box2D's own step inside each of the same frames
    double worstStepMicros = 0;
    int mostRefits = 0;
    double meanRefits = 0;
    int bodies = 0;
    std::string error;
};

Battle PlayBattle(int perSide, bool drive) {
    Battle battle;
    const auto dataDir =
        std::filesystem::temp_directory_path() /
        ("siegepath-scale-bench-" + std::to_string(::getpid()) + "-" + std::to_string(perSide));
    std::filesystem::remove_all(dataDir);
    NullBuffer nothing;
    std::ostream quiet(&nothing);
    {
        game::AppOptions options;
        options.headless = true;
        options.autoplay = true;
        options.army = perSide;
        options.seed = 1;
        options.levels = 1;
        options.dataDir = dataDir.string();
        game::SiegeApp app(options);
        app.SetOutput(quiet);
        if (!app.Start()) {
            battle.error = app.Error();
            return battle;
        }
        game::Autoplayer player(app.ScriptedPlayerInput(), app.Assets().level, quiet, 1, 1);
        auto hook = player.AttachTo(app.Loop());
        engine::Scene& scene = app.GetScene();
        const auto started = [&] {
            const auto* world = scene.FindFirst<game::GameWorld>(true);
            return world != nullptr && world->LevelStatus() == game::GameWorld::ELevelStatus::LevelStarted;
        };
        // The screens before the battle: play, a formation, a path, the count-down.
        for (int frame = 0; frame < 100000 && !started() && !player.Done(); ++frame)
            app.Loop().RunFrame(kFixedStep);
        if (!started()) {
            battle.error = "the battle did not start";
            return battle;
        }
        engine::PhysicsWorld2D& physics = *engine::PhysicsWorld2D::Current();
        physics.SetDriveMovedBodies(drive);
        for (int frame = 0; frame < kSettleFrames && started(); ++frame) app.Loop().RunFrame(kFixedStep);
        battle.bodies = static_cast<int>(physics.BodyCount());
        physics.SetTimesNativeStep(true);
        physics.CountBoxRefits();
        long long refits = 0;
        for (int frame = 0; frame < kBattleFrames && started(); ++frame) {
            const double inBox2dBefore = physics.NativeStepSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            app.Loop().RunFrame(kFixedStep);
            battle.game.micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            battle.box2d.micros.push_back((physics.NativeStepSeconds() - inBox2dBefore) * 1e6);
            const int refitted = physics.CountBoxRefits();
            battle.mostRefits = std::max(battle.mostRefits, refitted);
            refits += refitted;
        }
        battle.meanRefits = static_cast<double>(refits) /
                            static_cast<double>(std::max<std::size_t>(1, battle.game.micros.size()));
        battle.worstStepMicros = physics.LongestNativeStepSeconds() * 1e6;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return battle;
}

// Both figures of a size come from the same battle, played once.
const Battle& BattleOf(int perSide, bool drive = true) {
    static std::map<std::pair<int, bool>, Battle> battles;
    const auto key = std::make_pair(perSide, drive);
    auto found = battles.find(key);
    if (found == battles.end()) found = battles.emplace(key, PlayBattle(perSide, drive)).first;
    return found->second;
}

double Mean(const std::vector<double>& values) {
    double total = 0;
    for (double value : values) total += value;
    return total / static_cast<double>(std::max<std::size_t>(1, values.size()));
}

void Report(benchmark::State& state, const Battle& battle, const FrameTimes& times) {
    for (auto _ : state) state.SetIterationTime(Mean(times.micros) / 1e6);
    if (!battle.error.empty()) {
        state.SkipWithError(battle.error.c_str());
        return;
    }
    times.Report(state);
    state.counters["bodies"] = battle.bodies;
    state.counters["box2d_us"] = Mean(battle.box2d.micros);
    state.counters["vs_box2d"] = Mean(times.micros) / std::max(1e-9, Mean(battle.box2d.micros));
    state.counters["worst_step_us"] = battle.worstStepMicros;
    state.counters["most_refits"] = battle.mostRefits;
    state.counters["mean_refits"] = battle.meanRefits;
}

void BM_BattleFrame(benchmark::State& state) {
    const Battle& battle = BattleOf(static_cast<int>(state.range(0)));
    Report(state, battle, battle.game);
}

// The same battle with marching soldiers placed before each step instead of driven by velocity.
void BM_BattleFramePlacedBodies(benchmark::State& state) {
    const Battle& battle = BattleOf(static_cast<int>(state.range(0)), false);
    Report(state, battle, battle.game);
}

// The floor alone: Box2D's own step in each frame of the battle above.
void BM_Box2DStepInFrame(benchmark::State& state) {
    const Battle& battle = BattleOf(static_cast<int>(state.range(0)));
    Report(state, battle, battle.box2d);
}

// One battle per size: the mean frame is the reported time, the spread is in the counters.
void BattleSizes(benchmark::internal::Benchmark* sizes) {
    for (const int perSide : {100, 500, 1000, 2000}) sizes->Arg(perSide);
    sizes->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BattleFrame)->Apply(BattleSizes);
BENCHMARK(BM_BattleFramePlacedBodies)->Apply(BattleSizes);
BENCHMARK(BM_Box2DStepInFrame)->Apply(BattleSizes);

}  // namespace

BENCHMARK_MAIN();
