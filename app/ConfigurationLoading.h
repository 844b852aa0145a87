#pragma once
// How the game gets its configuration at start-up, through the configuration module: the variant
// of this installation, chosen once by weight from "Configs/VariantConfig"; and, when the game's
// settings ("Game Configuration/Settings") or --config-server name a configuration service, the
// remote client with that variant's configuration as its default.
#include <memory>
#include <optional>
#include <string>

#include "modules/game_configuration/ConfigData.h"

namespace engine {
class Scene;
}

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

// Loads the configuration. With a service named, web requests run on `scene` and this waits for
// the client's answer (each request has a deadline of its own). `serverUrl` (from --config-server)
// names the service for this run, with the app id of the built-in settings. `variant` (from
// --variant) plays that variant instead of the stored or drawn choice, and leaves the choice alone;
// a variant without a configuration file leaves the game without one (logged).
LoadedConfiguration LoadGameConfiguration(engine::Scene& scene, const std::optional<std::string>& serverUrl,
                                          const std::optional<std::string>& variant = std::nullopt);

}  // namespace game
