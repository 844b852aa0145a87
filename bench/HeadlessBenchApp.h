#pragma once
// The game as the drawing benchmarks run it: headless, seed 3, a data dir of its own that starts
// empty and is removed afterwards, and the app's own output kept out of the benchmark's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"

namespace bench {

inline game::AppOptions HeadlessOptions(const std::string& name) {
    game::AppOptions options;
    options.headless = true;
    options.seed = 3;
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("siegepath-bench-" + name + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(*options.dataDir);
    return options;
}

class HeadlessBenchApp {
public:
    explicit HeadlessBenchApp(const game::AppOptions& options)
        : m_dataDir(options.dataDir.value_or(std::string())), m_app(options) {
        m_app.SetOutput(m_output);
    }
    ~HeadlessBenchApp() {
        std::error_code ignored;
        if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir, ignored);
    }
    HeadlessBenchApp(const HeadlessBenchApp&) = delete;
    HeadlessBenchApp& operator=(const HeadlessBenchApp&) = delete;

    // Starts the app; when it cannot, the benchmark is skipped with that said.
    bool Start(benchmark::State& state) {
        if (m_app.Start()) return true;
        state.SkipWithError("the app did not start");
        return false;
    }
    game::SiegeApp& App() { return m_app; }

private:
    std::string m_dataDir;
    std::ostringstream m_output;  // outlives the app, which writes to it
    game::SiegeApp m_app;
};

}  // namespace bench
