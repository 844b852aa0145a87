/*
 * Runs the configuration client and the analytics module behind a handful of free functions that
 * share the state held in file-level variables. Start opens the log, installs the sink and then
 * starts both hosts, handing them callbacks that set s_config and s_analyticsRunning. Step drives
 * both hosts, and the query functions read what the callbacks stored or ask the modules directly.
 * Stop shuts the hosts down before it lets go of the loader, the sink and the log file.
 */
#include "glue.h"

#include <fstream>
#include <memory>
#include <string_view>

#include "modules/analytics/AnalyticsHost.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/framework/AScriptableTrackerOf.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/game_configuration/AConfigData.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/GameConfigurationHost.h"
#include "modules/game_configuration/MirelConfigServerDataLoader.h"

namespace studio {

namespace {

namespace GC = MirelModules::GameConfiguration;
namespace A = MirelModules::Analytics;

class SnakeTracker final : public A::NoUserDataScriptableTracker {
public:
    void LevelDone(int level, int tickMs) {
        // The map is reused from call to call, so it is emptied first to keep old keys out of the
        // new event.
        m_data.clear();
        m_data["level"] = level;
        m_data["snakeTickMs"] = tickMs;
        TrackEvent("SNAKE_LEVEL_DONE", m_data, A::ETrackingEndpoint::AMPLITUDE);
    }

private:
    A::ParameterMap m_data;
};

std::unique_ptr<GC::MirelConfigServerDataLoader> s_loader;
std::shared_ptr<GC::ConfigData> s_config;
std::ofstream s_log;
bool s_analyticsRunning = false;

const char* LevelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info:
            return "info";
        case engine::LogLevel::Warning:
            return "warning";
        case engine::LogLevel::Error:
            return "error";
        case engine::LogLevel::Exception:
            return "exception";
    }
    // Reached when the value is none of the enumerators above; the log line then still gets a
    // printable name.
    return "?";
}

}  // namespace

void Start(const std::string& resources, const std::string& dataDir, const std::string& serverUrl,
           const std::string& logFile) {
    // The file is open before the sink can write to it, and the sink is in place before either
    // host starts, so their first lines are kept.
    s_log.open(logFile);
    A::SetHostLogSink([](engine::LogLevel level, std::string_view channel, std::string_view text) {
        s_log << LevelName(level) << " [" << channel << "] " << text << "\n";
    });
    engine::HostOptions options;
    options.resourceRoot = resources;
    options.dataDirectory = dataDir;
    options.productName = "Snake";
    options.appVersion = "0.3.0";

    GC::GameConfigurationHost::Initialize(options);
    auto settings = std::make_shared<GC::MirelConfigServerSettings>();
    settings->developmentServerUrl = serverUrl;
    settings->selectedServerAppId = "snake";
    s_loader = std::make_unique<GC::MirelConfigServerDataLoader>(
        settings, std::make_shared<GC::GeneratedFileSettings>());
    // ConfigurationArrived tests this pointer, so a null result counts as not arrived.
    s_loader->LoadAsync<GC::ConfigData>([](std::shared_ptr<GC::ConfigData> config) { s_config = config; });

    // ReportLevel looks the tracker up by this same name and casts it without a check, so name and
    // created type must stay in step with it.
    A::TrackerRegistry::Register("SnakeTracker", [] { return std::make_shared<SnakeTracker>(); });
    A::AnalyticsHost::Initialize(options, std::nullopt, [](bool started) { s_analyticsRunning = started; });
}

void Step() {
    GC::GameConfigurationHost::Step();
    A::AnalyticsHost::Step();
}

bool ConfigurationArrived() { return s_config != nullptr; }

int SnakeTickMs() {
    std::int32_t tick = -1;
    if (!GC::AConfigData::TryGetValue("Settings.main.snakeTickMs", tick)) return -1;
    return tick;
}

bool AnalyticsRunning() { return s_analyticsRunning; }

int PendingEvents() {
    const A::AnalyticsModule* module = A::AnalyticsModule::Instance();
    // Without a module the answer is -1 and not 0, so a caller waiting for an empty queue does not
    // take a missing module for a drained one.
    return module ? static_cast<int>(module->PendingEventCount()) : -1;
}

void ReportLevel(int level, int tickMs) {
    std::static_pointer_cast<SnakeTracker>(A::TrackerRegistry::Get("SnakeTracker"))->LevelDone(level, tickMs);
}

bool Stop() {
    // Both results are stored before they are combined; joining the two calls directly with &&
    // would skip the analytics shutdown whenever the first one returned false.
    const bool configEnded = GC::GameConfigurationHost::Shutdown(1.0);
    const bool analyticsEnded = A::AnalyticsHost::Shutdown(1.0);
    s_loader.reset();
    // The sink's closure writes to s_log, so it is taken out before the file closes.
    A::SetHostLogSink({});
    s_log.close();
    return configEnded && analyticsEnded;
}

long GlueStandard() { return __cplusplus; }

}  // namespace studio
