#pragma once
// Reports the configuration in use to analytics: its record adds the user properties "config" and
// "game_configuration_module_version" to every event the analytics module dispatches.
#include <memory>
#include <string>

#include "modules/analytics/framework/AScriptableTrackerOf.h"
#include "modules/analytics/framework/AUserData.h"

namespace MirelModules::GameConfiguration {

class GameConfigurationUserData final : public MirelModules::Analytics::AUserData {
public:
    std::string config = "UNDEFINED";

    void InitializeUserData() override {}
    bool IsValid() const override { return !config.empty(); }
    void Populate(MirelModules::Analytics::ParameterMap& dictionary) const override;
    void VisitFields(MirelModules::Analytics::FieldVisitor& fields) override {
        AUserData::VisitFields(fields);
        fields.Field("config", config);
    }
};

// The user-property names of the record.
struct UserData_GameConfigurationModule {
    static constexpr const char* CONFIG = "config";
    static constexpr const char* VERSION_KEY = "game_configuration_module_version";
    static constexpr const char* VERSION_VALUE = "1.6.8";
};

class GameConfigurationTracker final
    : public MirelModules::Analytics::AScriptableTrackerOf<GameConfigurationUserData> {
public:
    static constexpr const char* ASSET_NAME = "GameConfigurationTracker";
    static constexpr const char* PREFS_KEY = "GameConfigurationModule_Analytics_UserData";

    std::string PrefsKey() const override { return PREFS_KEY; }
    void Initialize() override {}

    // Records the name of the configuration in use and saves the record.
    void SetCurrentConfig(const std::string& config);

    // Registers the tracker's asset with the analytics tracker registry (the app calls it at start-up).
    static void Register();
    // The registered asset's one object (registering it first when needed), so loaders and the
    // analytics module share it.
    static std::shared_ptr<GameConfigurationTracker> Instance();
};

}  // namespace MirelModules::GameConfiguration
