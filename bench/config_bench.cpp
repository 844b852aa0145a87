// Reading the game configuration: the shipped configuration and a large text (5,000 weapons items)
// through the configuration reader against a plain JSON parse of the same text (the "read/plain"
// counter is the ratio of the two in the same run), and a typed cell lookup against a dynamic value
// whose cache is filled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Resources.h"
#include "modules/game_configuration/Config.h"
#include "modules/game_configuration/DynamicValues.h"

namespace {

using namespace MirelModules::GameConfiguration;

// Generates a JSON configuration of any size, which Text() builds once at 5,000 weapons and the
// large-text benchmarks share. The reading benchmarks time the configuration reader and a plain
// parse, separately or alternating within one iteration. The lookup benchmarks first read the same
// text, then fetch one weapon's cell by table, id and field name, so the generated ids and the
// names used there must stay in step.
std::string LargeConfigText(int weapons) {
    nlohmann::json root;
    root["variant"] = "bench";
    // The extra brace level makes this an array holding one object; the innermost pairs are that
    // object's fields.
    root["settings"] = nlohmann::json::array({{{"id", "main"},
                                               {"levelTime", 90.0},
                                               {"shipSpeed", 1.2},
                                               {"obstaclesMin", 2},
                                               {"obstaclesMax", 5},
                                               {"botAiDrawPath", false}}});
    // This reference points into root, so the items pushed below become part of the document that
    // is dumped at the end.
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
    // The ids run from weapon-0 to weapon-4999. A count of 4321 or less would leave out
    // weapon-4321, which both lookup benchmarks ask for.
    static const std::string text = LargeConfigText(5000);
    return text;
}

void BM_ReadConfig5000Weapons(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Config::ReadConfig(Text(), false));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Text().size()));
}
BENCHMARK(BM_ReadConfig5000Weapons)->Unit(benchmark::kMillisecond);

void BM_PlainJsonParse5000Weapons(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Text()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Text().size()));
}
BENCHMARK(BM_PlainJsonParse5000Weapons)->Unit(benchmark::kMillisecond);

// The configuration the game ships (the first variant's), as the game reads it.
const std::string& ShippedText() {
    // The lambda runs on the first call only. It sets the resource root before loading, because
    // the path is given relative to it, and the result is kept for later calls whether or not the
    // load succeeded.
    static const std::string text = [] {
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
        return engine::Resources::LoadText("Configs/GameConfig_A").value_or("");
    }();
    return text;
}

// Both in every iteration, so the ratio compares them under the same conditions.
void ReadAgainstPlainParse(benchmark::State& state, const std::string& text) {
    using Clock = std::chrono::steady_clock;
    // These totals build up over all iterations of a run, and the ratio is taken once at the end.
    Clock::duration read{}, plain{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(Config::ReadConfig(text, false));
        // One timestamp ends the read and starts the parse. The parsed tree is a temporary
        // destroyed at the end of its statement, so freeing it counts towards the plain side.
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
        read += middle - start;
        plain += Clock::now() - middle;
    }
    // Dividing the totals weights the ratio by time: 30 ms of reading against 20 ms of parsing
    // gives 1.5. The benchmark's own reported time covers both together.
    state.counters["read/plain"] =
        std::chrono::duration<double>(read).count() / std::chrono::duration<double>(plain).count();
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_ReadConfigAgainstPlainParse(benchmark::State& state) { ReadAgainstPlainParse(state, Text()); }
BENCHMARK(BM_ReadConfigAgainstPlainParse)->Unit(benchmark::kMillisecond);

void BM_ReadShippedConfigAgainstPlainParse(benchmark::State& state) {
    if (ShippedText().empty()) {
        state.SkipWithError("the shipped configuration was not found");
        return;
    }
    ReadAgainstPlainParse(state, ShippedText());
}
BENCHMARK(BM_ReadShippedConfigAgainstPlainParse)->Unit(benchmark::kMicrosecond);

void BM_TypedLookupUncached(benchmark::State& state) {
    // The lookup does not take this object as an argument; it is held in a local so that it lives
    // until the loop ends.
    const auto config = Config::ReadConfig(Text(), false);
    float value = 0;
    for (auto _ : state) {
        // The result comes back in two parts, the returned status and the value written through
        // the last argument, and both are kept from being optimised away.
        benchmark::DoNotOptimize(AConfigData::TryGetValue("Weapons", "weapon-4321", "reloadTime", value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_TypedLookupUncached);

void BM_DynamicValueCached(benchmark::State& state) {
    const auto config = Config::ReadConfig(Text(), false);
    GameConfigFloat reloadTime(1.0f);
    // The link is made before the first Value() call, so that the untimed call below already works
    // on the linked cell and the loop measures repeated reads only.
    reloadTime.Link("Weapons", "weapon-4321", "reloadTime");
    (void)reloadTime.Value();  // fills the cache
    for (auto _ : state) benchmark::DoNotOptimize(reloadTime.Value());
}
BENCHMARK(BM_DynamicValueCached);

}  // namespace

BENCHMARK_MAIN();
