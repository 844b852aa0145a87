// Preferences store costs: one committed write (an upsert in its own transaction) and a Save
// (a full checkpoint with synchronous writes) after a batch of writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Preferences.h"

namespace {

namespace fs = std::filesystem;

class ScratchStore {
public:
    ScratchStore() : m_dir(fs::temp_directory_path() / ("platform_bench_" + std::to_string(getpid()))) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_store = engine::MakeSqlitePreferencesStore((m_dir / "prefs.db").string());
    }
    ~ScratchStore() {
        m_store.reset();
        fs::remove_all(m_dir);
    }
    engine::IPreferencesStore& Store() { return *m_store; }

private:
    fs::path m_dir;
    std::unique_ptr<engine::IPreferencesStore> m_store;
};

void BM_PreferencesCommittedWrite(benchmark::State& state) {
    ScratchStore scratch;
    const std::string value(static_cast<std::size_t>(state.range(0)), 'v');
    int i = 0;
    for (auto _ : state) {
        scratch.Store().SetString("key " + std::to_string(i++ % 64), value);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PreferencesCommittedWrite)->Arg(16)->Arg(4096);

void BM_PreferencesCommittedIntWrite(benchmark::State& state) {
    ScratchStore scratch;
    int i = 0;
    for (auto _ : state) {
        scratch.Store().SetInt("counter", i++);
    }
}
BENCHMARK(BM_PreferencesCommittedIntWrite);

void BM_PreferencesSaveAfterWrites(benchmark::State& state) {
    ScratchStore scratch;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < 10; ++n) scratch.Store().SetInt("counter " + std::to_string(n), i++);
        state.ResumeTiming();
        scratch.Store().Save();
    }
}
BENCHMARK(BM_PreferencesSaveAfterWrites)->Unit(benchmark::kMicrosecond);

void BM_PreferencesRead(benchmark::State& state) {
    ScratchStore scratch;
    scratch.Store().SetString("config", std::string(1024, 'c'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(scratch.Store().GetString("config"));
    }
}
BENCHMARK(BM_PreferencesRead);

}  // namespace

BENCHMARK_MAIN();
