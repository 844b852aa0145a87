/*
 * Keeps the name of the current configuration in the tracker's persisted record, from which
 * Populate copies it, with the module version, into the analytics parameters. The tracker object
 * comes from TrackerRegistry, which Instance fills on demand.
 */
#include "modules/game_configuration/GameConfigurationTracker.h"

#include "modules/analytics/framework/TrackerRegistry.h"

namespace MirelModules::GameConfiguration {

using MirelModules::Analytics::TrackerRegistry;

void GameConfigurationUserData::Populate(MirelModules::Analytics::ParameterMap& dictionary) const {
    dictionary[UserData_GameConfigurationModule::CONFIG] = config;
    dictionary[UserData_GameConfigurationModule::VERSION_KEY] =
        std::string(UserData_GameConfigurationModule::VERSION_VALUE);
}

void GameConfigurationTracker::SetCurrentConfig(const std::string& config) {
    auto& record = UserData();
    record.config = config;
    record.Save();
}

void GameConfigurationTracker::Register() {
    TrackerRegistry::Register(ASSET_NAME, [] { return std::make_shared<GameConfigurationTracker>(); });
}

std::shared_ptr<GameConfigurationTracker> GameConfigurationTracker::Instance() {
    if (!TrackerRegistry::IsRegistered(ASSET_NAME)) Register();
    // The cast gives null if the registry holds an object of another type under this name.
    return std::dynamic_pointer_cast<GameConfigurationTracker>(TrackerRegistry::Get(ASSET_NAME));
}

}  // namespace MirelModules::GameConfiguration
