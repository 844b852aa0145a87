#pragma once
// How the game gets its configuration at start-up, through the configuration module: the variant
// of this installation, chosen once by weight from "Configs/VariantConfig"; and, when the game's
// settings ("Game Configuration/Settings") or --config-server name a configuration service, the
// remote client with that variant's configuration as its default.
//
// A service answers over several frames: the load is begun once and asked each frame whether it is
// done, so the frame loop goes on (a window draws, a browser page keeps its turn) while it waits.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "modules/game_configuration/ConfigData.h"

namespace engine {
class Scene;
}

namespace MirelModules::GameConfiguration {
class MirelConfigServerDataLoader;
struct MirelConfigServerSettings;
}  // namespace MirelModules::GameConfiguration

namespace game {

struct LoadedConfiguration {
    // nullptr when no configuration could be loaded (the reasons are logged).
    std::shared_ptr<MirelModules::GameConfiguration::ConfigData> config;
    // The built-in resource of the variant chosen offline ("" when none was chosen).
    std::string resourcePath;
    // "variant" (built-in, offline), or the remote client's "service", "cache" or "default".
    std::string source;
};

// The built-in settings of the configuration client: whether the game asks a configuration
// service, and the client's settings.
inline constexpr const char* kConfigServerSettingsResource = "Game Configuration/Settings";

class ConfigurationLoad {
public:
    // Reads the built-in variant and whether a service is to be asked. `serverUrl` (from
    // --config-server) names the service for this run, with the app id of the built-in settings.
    // `variant` (from --variant) plays that variant instead of the stored or drawn choice, and
    // leaves the choice alone; a variant without a configuration file leaves the game without one
    // (logged).
    explicit ConfigurationLoad(const std::optional<std::string>& serverUrl,
                               const std::optional<std::string>& variant = std::nullopt);
    // A load still waiting is abandoned: the service's late answer finds nobody.
    ~ConfigurationLoad();
    ConfigurationLoad(const ConfigurationLoad&) = delete;
    ConfigurationLoad& operator=(const ConfigurationLoad&) = delete;

    // Whether the game's settings or the command line name a service.
    bool AsksService() const { return m_server != nullptr; }
    // Sends the service's first request; the others follow in later frames, each with a deadline of
    // its own. They run in `scene` as it is loaded now, and are abandoned when it is unloaded.
    void AskService(engine::Scene& scene);

    // Whether the configuration is settled: at once without a service; with one, once it answered,
    // its fallbacks answered, or the load gave up (logged) long after every deadline.
    bool Done();
    // The configuration to play (logged), once Done; the load keeps nothing of it.
    LoadedConfiguration Take();

private:
    void TakeServiceAnswer();

    LoadedConfiguration m_offline;
    std::shared_ptr<const MirelModules::GameConfiguration::MirelConfigServerSettings> m_server;
    std::unique_ptr<MirelModules::GameConfiguration::MirelConfigServerDataLoader> m_loader;
    std::shared_ptr<MirelModules::GameConfiguration::ConfigData> m_served;
    std::string m_chosenVariant;
    std::string m_servedPath;
    bool m_failed = false;
    std::chrono::steady_clock::time_point m_giveUp;
};

}  // namespace game
