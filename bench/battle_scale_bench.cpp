// Battle frames at scale: the stress scene (--army N) played by the autoplayer through the real game
// scene, headless and drawing nothing, N soldiers a side. Each figure is one battle: the frames from
// the start of the battle are timed one by one (p50, p99 and the worst frame, in microseconds).
//
// Beside each, the floor: a bare Box2D world holding copies of the same bodies and fixtures once the
// armies march (a second into the battle: at its very start every body still sleeps, and a world of
// sleeping bodies costs next to nothing), filtered by the same layer matrix, each marching body kept
// at the velocity it had in the game, stepped as many times at the same fixed step, in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/CommandLine.h"
#include "app/GameAssets.h"
#include "app/SiegeApp.h"
#include "battle/GameWorld.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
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

// The game's bodies at one moment, as a bare Box2D world with the same filtering.
constexpr int kSettleFrames = 50;

class RawWorld : public b2ContactFilter {
public:
    RawWorld(b2World& game, const engine::CollisionMatrix& matrix,
             const std::map<const b2Body*, b2Vec2>& marching)
        : m_world(b2Vec2(0.0f, 0.0f)), m_matrix(matrix) {
        m_world.SetContactFilter(this);
        for (b2Body* body = game.GetBodyList(); body != nullptr; body = body->GetNext()) {
            b2BodyDef def;
            def.type = body->GetType();
            def.position = body->GetPosition();
            def.angle = body->GetAngle();
            const auto moved = marching.find(body);
            def.linearVelocity = moved != marching.end() ? moved->second : body->GetLinearVelocity();
            def.angularVelocity = body->GetAngularVelocity();
            def.linearDamping = body->GetLinearDamping();
            def.angularDamping = body->GetAngularDamping();
            def.gravityScale = body->GetGravityScale();
            def.fixedRotation = body->IsFixedRotation();
            def.bullet = body->IsBullet();
            def.awake = body->IsAwake();
            b2Body* copy = m_world.CreateBody(&def);
            if (moved != marching.end()) m_marching.emplace_back(copy, moved->second);
            for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                b2FixtureDef fixture;
                fixture.shape = f->GetShape();
                fixture.density = f->GetDensity();
                fixture.friction = f->GetFriction();
                fixture.restitution = f->GetRestitution();
                fixture.isSensor = f->IsSensor();
                fixture.filter = f->GetFilterData();
                const auto* collider = reinterpret_cast<const engine::Collider2D*>(f->GetUserData().pointer);
                fixture.userData.pointer =
                    static_cast<uintptr_t>(collider != nullptr ? collider->Layer() + 1 : 0);
                copy->CreateFixture(&fixture);
            }
            b2MassData mass;
            body->GetMassData(&mass);
            if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
            ++m_bodies;
        }
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const auto la = static_cast<int>(a->GetUserData().pointer);
        const auto lb = static_cast<int>(b->GetUserData().pointer);
        return la > 0 && lb > 0 && m_matrix.Collides(la - 1, lb - 1);
    }

    // The game drives its marching soldiers every step; so does the bare world, or its bodies would
    // coast to a stop, fall asleep and cost nothing.
    void Step() {
        for (const auto& [body, velocity] : m_marching) body->SetLinearVelocity(velocity);
        m_world.Step(kFixedStep, 8, 3);
    }
    int Bodies() const { return m_bodies; }

private:
    b2World m_world;
    engine::CollisionMatrix m_matrix;
    std::vector<std::pair<b2Body*, b2Vec2>> m_marching;
    int m_bodies = 0;
};

struct Battle {
    FrameTimes game;
    FrameTimes raw;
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
        b2World& native = physics.Native();
        // The armies set off a moment after the battle starts; the bare world copies them marching.
        for (int frame = 0; frame < kSettleFrames && started(); ++frame) app.Loop().RunFrame(kFixedStep);
        // One frame untimed, to learn the marching velocities.
        std::map<const b2Body*, b2Vec2> before;
        for (b2Body* body = native.GetBodyList(); body != nullptr; body = body->GetNext())
            before[body] = body->GetPosition();
        app.Loop().RunFrame(kFixedStep);
        std::map<const b2Body*, b2Vec2> marching;
        for (b2Body* body = native.GetBodyList(); body != nullptr; body = body->GetNext()) {
            const auto was = before.find(body);
            if (was != before.end() && body->GetType() != b2_staticBody)
                marching[body] = (1.0f / kFixedStep) * (body->GetPosition() - was->second);
        }
        RawWorld raw(native, physics.Matrix(), marching);
        battle.bodies = raw.Bodies();

        for (int frame = 0; frame < kBattleFrames && started(); ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            app.Loop().RunFrame(kFixedStep);
            battle.game.micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        for (std::size_t step = 0; step < battle.game.micros.size(); ++step) {
            const auto t0 = std::chrono::steady_clock::now();
            raw.Step();
            battle.raw.micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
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

void Report(benchmark::State& state, const Battle& battle, const FrameTimes& times) {
    for (auto _ : state) {
        double total = 0;
        for (double t : times.micros) total += t;
        state.SetIterationTime(total / 1e6 /
                               static_cast<double>(std::max<std::size_t>(1, times.micros.size())));
    }
    if (!battle.error.empty()) {
        state.SkipWithError(battle.error.c_str());
        return;
    }
    times.Report(state);
    state.counters["bodies"] = battle.bodies;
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

void BM_RawBox2DStep(benchmark::State& state) {
    const Battle& battle = BattleOf(static_cast<int>(state.range(0)));
    Report(state, battle, battle.raw);
}

// One battle per size: the mean frame is the reported time, the spread is in the counters.
void BattleSizes(benchmark::internal::Benchmark* sizes) {
    for (const int perSide : {100, 500, 1000, 2000}) sizes->Arg(perSide);
    sizes->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BattleFrame)->Apply(BattleSizes);
BENCHMARK(BM_BattleFramePlacedBodies)->Apply(BattleSizes);
BENCHMARK(BM_RawBox2DStep)->Apply(BattleSizes);

}  // namespace

BENCHMARK_MAIN();
