// The game configuration module on its own: read the game's configuration text from the built-in
// resources, look single values up by tab, item and field, and read durations written as text.
//   game_configuration_example            prints the values it read
#include <iostream>

#include "engine/platform/Resources.h"
#include "modules/game_configuration/AConfigData.h"
#include "modules/game_configuration/Config.h"
#include "modules/game_configuration/Duration.h"

using namespace MirelModules::GameConfiguration;

int main() {
    engine::Resources::SetRoot(EXAMPLE_RESOURCES);

    const auto text = Config::LoadResourceFile(Config::DEFAULT_CONFIG_PATH);
    if (!text) {
        std::cerr << "no configuration at " << Config::DEFAULT_CONFIG_PATH << "\n";
        return 1;
    }
    // The configuration read last is the one the typed lookups answer from.
    const auto config = Config::ReadConfig(*text, /*suppressExceptions=*/true);
    if (!config) return 1;
    std::cout << "variant = " << config->variant << "\n";

    float levelTime = 0.0f;
    int obstaclesMax = 0;
    if (!AConfigData::TryGetValue("Settings", "main", "levelTime", levelTime) ||
        !AConfigData::TryGetValue("Settings.main.obstaclesMax", obstaclesMax)) {
        std::cerr << "a value is missing\n";
        return 1;
    }
    std::cout << "levelTime = " << levelTime << "\n";
    std::cout << "obstaclesMax = " << obstaclesMax << "\n";

    std::cout << "\"1.5 m\" = " << Duration::ParseToSeconds("1.5 m") << " s\n";
    return 0;
}
