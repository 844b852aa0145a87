// Reading the game scene's data at start-up: the four files under resources/Scene/ turned into
// the scene's typed records, with every drawing they name checked. The floor is reading and parsing
// the same files as JSON and nothing more, in the same run; the ratio is what the typed reading
// and its checks (a file-system look-up per drawing) cost on top.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "battle/scene/SceneData.h"
#include "engine/platform/Resources.h"

namespace {

void BM_ParseTheSceneFilesOnly(benchmark::State& state) {
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    for (auto _ : state) {
        for (const char* file :
             {game::kEffectsFile, game::kPrefabsFile, game::kBattlefieldFile, game::kInterfaceFile}) {
            benchmark::DoNotOptimize(
                nlohmann::ordered_json::parse(engine::Resources::LoadText(file).value_or("{}")));
        }
    }
}
BENCHMARK(BM_ParseTheSceneFilesOnly)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneData(benchmark::State& state) {
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    for (auto _ : state) benchmark::DoNotOptimize(game::LoadSceneData());
}
BENCHMARK(BM_LoadSceneData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
