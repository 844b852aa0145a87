#include "modules/game_configuration/MirelConfigServerSettings.h"

#include "modules/game_configuration/GeneratedFileSettings.h"

namespace MirelModules::GameConfiguration {

bool MirelConfigServerSettings::IsValid(std::vector<std::string>& errors) const {
    errors.clear();
    if (serverOptions.empty()) errors.emplace_back("At least 1 server option has to be set");
    if (IsNullOrWhiteSpace(selectedServerAppId)) {
        errors.emplace_back("the selected server option has to have 'appId' defined");
    }
    return errors.empty();
}

}  // namespace MirelModules::GameConfiguration
