// A cold start of the game with the remote configuration client against mirel-config's local
// service on a loopback port: from SiegeApp::Start on a fresh data dir (so the client asks for a
// client id, the data version and the configuration) to the end of the first frame. The floor is
// the same cold start with the built-in variant only, measured in the same iterations; the
// counters give both in milliseconds and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/SiegeApp.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/UserConsentModule.h"
#include "tools/mirel_config/LocalConfigService.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Start to first frame on a data dir of its own; false when the app could not start.
bool ColdStart(const fs::path& dataDir, const std::optional<std::string>& server, Clock::duration& took) {
    MirelModules::Analytics::TrackerRegistry::ForgetInstances();
    MirelModules::UserConsent::UserConsentModule::Reset();
    engine::AppLifecycle::ResetForTesting();
    fs::remove_all(dataDir);
    game::AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = dataDir.string();
    options.configServer = server;
    const auto start = Clock::now();
    game::SiegeApp app(options);
    if (!app.Start()) return false;
    app.Loop().RunFrames(1);
    took = Clock::now() - start;
    return true;
}

void BM_ColdStartWithTheConfigurationService(benchmark::State& state) {
    const fs::path root =
        fs::temp_directory_path() / ("siege-config-start-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "service");
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    std::ofstream(root / "service" / "GameConfig.json")
        << engine::Resources::LoadText("Configs/GameConfig_B").value_or("{}");
    MirelTools::LocalConfigService service(root / "service");
    MirelTools::LocalConfigServer server(service);
    if (server.Start(0) == 0) {
        state.SkipWithError("no loopback port");
        return;
    }
    Clock::duration remote{}, offline{};
    for (auto _ : state) {
        Clock::duration took{};
        if (!ColdStart(root / "remote", server.Base(), took)) {
            state.SkipWithError("the app did not start");
            break;
        }
        remote += took;
        if (!ColdStart(root / "offline", std::nullopt, took)) {
            state.SkipWithError("the app did not start");
            break;
        }
        offline += took;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double remoteMs = std::chrono::duration<double, std::milli>(remote).count() / iterations;
    const double offlineMs = std::chrono::duration<double, std::milli>(offline).count() / iterations;
    state.counters["service_ms"] = remoteMs;
    state.counters["builtin_ms"] = offlineMs;
    state.counters["service/builtin"] = remoteMs / offlineMs;
    server.Stop();
    fs::remove_all(root);
}
BENCHMARK(BM_ColdStartWithTheConfigurationService)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
