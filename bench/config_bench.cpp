// Reading the game configuration: a large text (5,000 weapons items) through the configuration
// reader against a plain JSON parse of the same text (the "read/plain" counter is the ratio of the
// two in the same run), and a typed cell lookup against a dynamic value whose cache is filled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "modules/game_configuration/Config.h"
#include "modules/game_configuration/DynamicValues.h"

namespace {

using namespace MirelModules::GameConfiguration;

std::string LargeConfigText(int weapons) {
    nlohmann::json root;
    root["variant"] = "bench";
    root["settings"] = nlohmann::json::array({{{"id", "main"},
                                               {"levelTime", 90.0},
                                               {"shipSpeed", 1.2},
                                               {"obstaclesMin", 2},
                                               {"obstaclesMax", 5},
                                               {"botAiDrawPath", false}}});
    auto& list = root["weapons"] = nlohmann::json::array();
    for (int i = 0; i < weapons; ++i) {
        const std::string number = std::to_string(i);
        list.push_back({{"id", "weapon-" + number},
                        {"analyticsId", "w" + number},
                        {"name", "Weapon " + number},
                        {"description", "A weapon for the benchmark"},
                        {"radiusMin", 1.5},
                        {"radiusMax", 7.25},
                        {"reloadTime", 2.5},
                        {"damageRadius", 0.75},
                        {"dragAndDrop", i % 2 == 0},
                        {"autoShoot", false},
                        {"force", 100.0}});
    }
    return root.dump();
}

const std::string& Text() {
    static const std::string text = LargeConfigText(5000);
    return text;
}

void BM_ReadConfig5000Weapons(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Config::ReadConfig(Text(), false));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ReadConfig5000Weapons)->Unit(benchmark::kMillisecond);

void BM_PlainJsonParse5000Weapons(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Text()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_PlainJsonParse5000Weapons)->Unit(benchmark::kMillisecond);

// Both in every iteration, so the ratio compares them under the same conditions.
void BM_ReadConfigAgainstPlainParse(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration read{}, plain{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(Config::ReadConfig(Text(), false));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(nlohmann::json::parse(Text()));
        read += middle - start;
        plain += Clock::now() - middle;
    }
    state.counters["read/plain"] =
        std::chrono::duration<double>(read).count() / std::chrono::duration<double>(plain).count();
}
BENCHMARK(BM_ReadConfigAgainstPlainParse)->Unit(benchmark::kMillisecond);

void BM_TypedLookupUncached(benchmark::State& state) {
    const auto config = Config::ReadConfig(Text(), false);
    float value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AConfigData::TryGetValue("Weapons", "weapon-4321", "reloadTime", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_TypedLookupUncached);

void BM_DynamicValueCached(benchmark::State& state) {
    const auto config = Config::ReadConfig(Text(), false);
    GameConfigFloat reloadTime(1.0f);
    reloadTime.Link("Weapons", "weapon-4321", "reloadTime");
    (void)reloadTime.Value();  // fills the cache
    for (auto _ : state) benchmark::DoNotOptimize(reloadTime.Value());
}
BENCHMARK(BM_DynamicValueCached);

}  // namespace

BENCHMARK_MAIN();
