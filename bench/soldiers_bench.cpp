// A frame of the game scene as the app builds it, headless and drawing nothing, with soldiers made
// by the game's own formation template: 0 soldiers (the scene's floor) or 500 a side, standing in
// two blocks far from the castles and from each other.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "battle/scene/GameLayers.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "units/troops/TroopTemplates.h"
#include "vocabulary/UnitAssets.h"

namespace {

// A block of columns x rows, the soldiers a hand's breadth apart.
std::vector<engine::Vec2> Block(int count) {
    constexpr int kColumns = 25;
    constexpr float kSpacing = 0.5f;
    std::vector<engine::Vec2> offsets;
    for (int i = 0; i < count; ++i) {
        offsets.push_back(
            {static_cast<float>(i % kColumns) * kSpacing, static_cast<float>(i / kColumns) * kSpacing});
    }
    return offsets;
}

engine::Template Formation(const game::Troop& troop, const game::Soldier& soldier, int count) {
    game::TroopFormationTemplateSettings settings;
    settings.name = troop.TeamSide() == game::ETeamSide::Down ? "BlueBlock" : "RedBlock";
    settings.troop = &troop;
    settings.soldier = &soldier;
    settings.offsets = Block(count);
    settings.layerName = troop.TeamSide() == game::ETeamSide::Down ? game::layers::kBlue : game::layers::kRed;
    return game::MakeTroopFormationTemplate(settings);
}

void BM_GameFrameWithSoldiersASide(benchmark::State& state) {
    const auto perSide = static_cast<int>(state.range(0));
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("siegepath-bench-" + std::to_string(::getpid()) + "-" + std::to_string(perSide));
    // The assets outlive the app whose scene points at them.
    const game::Soldier soldierBlue{game::ETeamSide::Down};
    const game::Soldier soldierRed{game::ETeamSide::Up};
    const game::Troop troopBlue{game::ETeamSide::Down};
    const game::Troop troopRed{game::ETeamSide::Up};
    {
        game::AppOptions options;
        options.headless = true;
        options.autoplay =
            true;  // a headless autoplay run draws nothing; the player itself joins only in Run
        options.seed = 1;
        options.dataDir = dataDir.string();
        game::SiegeApp app(options);
        if (!app.Start()) {
            state.SkipWithError(app.Error().c_str());
            return;
        }
        if (perSide > 0) {
            engine::Scene& scene = app.GetScene();
            scene.Instantiate(Formation(troopBlue, soldierBlue, perSide), {-40.0f, -5.0f, 0.0f}, 0.0f);
            scene.Instantiate(Formation(troopRed, soldierRed, perSide), {40.0f, -5.0f, 0.0f}, 0.0f);
        }
        app.Loop().RunFrames(5);  // every Start has run
        for (auto _ : state) app.Loop().RunFrame(0.02);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
}
// The app takes a while to start: a fixed count keeps it to one start per figure.
BENCHMARK(BM_GameFrameWithSoldiersASide)->Arg(0)->Arg(500)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
