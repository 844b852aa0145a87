// What a soldier's death costs the level with many soldiers on the field, and what the scene search
// that used to count the living soldiers at every death costs in the same scene.
//
//   BM_SoldierDeath/500            one red soldier dies (contact, death signal, the level's count),
//                                  with 500 more soldiers a side standing on the field
//   BM_SceneSearchLiveSoldiers/K   the reference: counting one side's living soldiers by searching
//                                  the scene, as every death did before the level kept the count
// Both start from the authored battle 14 s into the first level of seed 3; compare them at K = 500.
#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "battle/GameWorld.h"
#include "battle/scene/GameAssets.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/physics/Contact2D.h"
#include "units/SoldierComponent.h"

namespace {

namespace fs = std::filesystem;

// A headless app in the middle of its first battle, with `extra` more soldiers a side.
std::unique_ptr<game::SiegeApp> BattleWithSoldiers(int extra, std::ostringstream& out) {
    spdlog::set_level(spdlog::level::warn);
    game::AppOptions options;
    options.headless = true;
    options.seed = 3;
    options.dataDir =
        (fs::temp_directory_path() / ("siegepath-bench-battle" + std::to_string(::getpid()))).string();
    fs::remove_all(*options.dataDir);
    options.autoplay = true;
    options.levels = 1;
    options.frames = 14 * 60;
    auto app = std::make_unique<game::SiegeApp>(options);
    app->SetOutput(out);
    if (!app->Start()) return nullptr;
    app->Run();
    engine::Scene& scene = app->GetScene();
    game::GameAssets& assets = app->Assets();
    for (const auto& [templates, y0] :
         {std::pair{&assets.FormationsBlue(), -4.0f}, {&assets.FormationsRed(1), 4.0f}}) {
        int soldiers = 0;
        for (int i = 0; soldiers < extra; ++i) {
            auto& formation = scene.Instantiate((*templates)[static_cast<std::size_t>(i % 3)]);
            formation.SetPosition({-3.5f + static_cast<float>(i % 8),
                                   y0 - (y0 > 0 ? -1.0f : 1.0f) * static_cast<float>(i / 8) * 0.4f, 0});
            soldiers += static_cast<int>(formation.Children().size());
        }
    }
    return app;
}

std::vector<game::SoldierComponent*> LivingSoldiers(const engine::Scene& scene, game::ETeamSide side) {
    std::vector<game::SoldierComponent*> found;
    for (auto* soldier : scene.FindAll<game::SoldierComponent>()) {
        if (!soldier->WasDied() && soldier->Soldier() != nullptr && soldier->Soldier()->TeamSide() == side)
            found.push_back(soldier);
    }
    return found;
}

void BM_SoldierDeath(benchmark::State& state) {
    std::ostringstream out;
    auto app = BattleWithSoldiers(static_cast<int>(state.range(0)), out);
    if (!app) {
        state.SkipWithError("the app did not start");
        return;
    }
    engine::Scene& scene = app->GetScene();
    auto& world = scene.Container().Resolve<game::GameWorld>();
    auto red = LivingSoldiers(scene, game::ETeamSide::Up);
    // The last red soldier's death would end the level; every iteration kills one of the others.
    if (world.LevelStatus() != game::GameWorld::ELevelStatus::LevelStarted ||
        red.size() <= static_cast<std::size_t>(state.max_iterations)) {
        state.SkipWithError("the battle is not on, or has too few red soldiers for the iterations");
        return;
    }
    engine::Contact2D contact;
    contact.otherLayerName = "BlueProjectile";
    std::size_t next = 0;
    for (auto _ : state) red[next++]->OnContactBegin2D(contact);
    state.counters["red left"] = world.CountLiveSoldiers(game::ETeamSide::Up);
}
// A fixed number of deaths, fewer than the red soldiers on the field: a soldier dies only once.
BENCHMARK(BM_SoldierDeath)->Arg(500)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_SceneSearchLiveSoldiers(benchmark::State& state) {
    std::ostringstream out;
    auto app = BattleWithSoldiers(static_cast<int>(state.range(0)), out);
    if (!app) {
        state.SkipWithError("the app did not start");
        return;
    }
    const engine::Scene& scene = app->GetScene();
    for (auto _ : state) benchmark::DoNotOptimize(LivingSoldiers(scene, game::ETeamSide::Up).size());
}
BENCHMARK(BM_SceneSearchLiveSoldiers)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
