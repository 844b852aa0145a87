// Cold starts of the game with the remote configuration client, each on a fresh data dir (so the
// client asks for a client id, the data version and the configuration):
// - against mirel-config's local service on a loopback port, from SiegeApp::Start to the end of the
//   first frame of the game scene;
// - against a silent service (a loopback port that takes connections and never answers), from
//   SiegeApp::Start to the end of the first frame the app steps, whatever it shows.
// The floor of both is the same cold start with the built-in variant only, measured in the same
// iterations; the counters give both in milliseconds and their ratio.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

enum class Until { GameFrame, FirstFrame };

// Start to the first frame of the kind asked, on a data dir of its own; false when the app could
// not start.
bool ColdStart(const fs::path& dataDir, const std::optional<std::string>& server, Until until,
               Clock::duration& took) {
    MirelModules::Analytics::TrackerRegistry::ForgetInstances();
    MirelModules::UserConsent::UserConsentModule::Reset();
    engine::AppLifecycle::ResetForTesting();
    fs::remove_all(dataDir);
    game::AppOptions options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.configServer = server;
    const auto start = Clock::now();
    game::SiegeApp app(options);
    if (!app.Start()) return false;
    if (until == Until::GameFrame) {
        while (app.LoadsConfiguration()) {
            if (!app.Step()) return false;
        }
    }
    if (!app.Step()) return false;
    took = Clock::now() - start;
    return true;
}

double Milliseconds(Clock::duration total, benchmark::State& state) {
    return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations());
}

// Times the cold start against `server` and the built-in floor, alternating in each iteration.
void TimeAgainstTheFloor(benchmark::State& state, const std::string& server, Until until, const char* name) {
    const fs::path root =
        fs::temp_directory_path() / ("siege-config-start-bench-" + std::to_string(::getpid()));
    Clock::duration remote{}, offline{};
    for (auto _ : state) {
        Clock::duration took{};
        if (!ColdStart(root / "remote", server, until, took)) {
            state.SkipWithError("the app did not start");
            break;
        }
        remote += took;
        if (!ColdStart(root / "offline", std::nullopt, until, took)) {
            state.SkipWithError("the app did not start");
            break;
        }
        offline += took;
    }
    const double remoteMs = Milliseconds(remote, state);
    const double offlineMs = Milliseconds(offline, state);
    state.counters[std::string(name) + "_ms"] = remoteMs;
    state.counters["builtin_ms"] = offlineMs;
    state.counters[std::string(name) + "/builtin"] = remoteMs / offlineMs;
    fs::remove_all(root);
}

void BM_ColdStartWithTheConfigurationService(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("siege-config-start-service-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    std::ofstream(dir / "GameConfig.json")
        << engine::Resources::LoadText("Configs/GameConfig_B").value_or("{}");
    MirelTools::LocalConfigService service(dir);
    MirelTools::LocalConfigServer server(service);
    if (server.Start(0) == 0) {
        state.SkipWithError("no loopback port");
        return;
    }
    TimeAgainstTheFloor(state, server.Base(), Until::GameFrame, "service");
    server.Stop();
    fs::remove_all(dir);
}
BENCHMARK(BM_ColdStartWithTheConfigurationService)->Unit(benchmark::kMillisecond)->Iterations(10);

// A listening loopback socket nobody accepts on: the system completes the connections, and no
// request is ever answered.
class SilentPort {
public:
    SilentPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_socket, 64) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentPort() {
        if (m_socket >= 0) ::close(m_socket);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int Port() const { return m_port; }

private:
    int m_socket;
    int m_port = 0;
};

void BM_FirstFrameWithASilentService(benchmark::State& state) {
    engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
    const SilentPort silent;
    if (silent.Port() == 0) {
        state.SkipWithError("no loopback port");
        return;
    }
    TimeAgainstTheFloor(state, "http://127.0.0.1:" + std::to_string(silent.Port()) + "/configuration-feeder",
                        Until::FirstFrame, "silent");
}
BENCHMARK(BM_FirstFrameWithASilentService)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
