// Preferences store costs: one committed write (an upsert in its own transaction), a Save (a full
// checkpoint with synchronous writes) after a batch of writes, and opening a store, whose integrity
// check is measured on its own so its share of the open shows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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
    std::string Path() const { return (m_dir / "prefs.db").string(); }
    void Close() { m_store.reset(); }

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

// A store of `keys` values of 40 bytes each, closed: what a start of the app finds.
std::unique_ptr<ScratchStore> ClosedStoreOf(std::int64_t keys) {
    auto scratch = std::make_unique<ScratchStore>();
    for (std::int64_t i = 0; i < keys; ++i)
        scratch->Store().SetString("key " + std::to_string(i), std::string(40, 'v'));
    scratch->Store().Save();
    scratch->Close();
    return scratch;
}

// The whole open: folders, WAL set-up, schema, the integrity check, the write probe, statements.
void BM_PreferencesOpen(benchmark::State& state) {
    const auto scratch = ClosedStoreOf(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::MakeSqlitePreferencesStore(scratch->Path()));
    }
}
BENCHMARK(BM_PreferencesOpen)->Arg(64)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The integrity check alone, on a connection already open: the open's cost minus this is the open
// without the check.
void BM_PreferencesIntegrityCheck(benchmark::State& state) {
    const auto scratch = ClosedStoreOf(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open_v2(scratch->Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "PRAGMA integrity_check(1)", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_PreferencesIntegrityCheck)->Arg(64)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
