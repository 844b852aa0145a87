#pragma once
// Loads the configuration of this installation's variant from the built-in resources.
#include <memory>
#include <string>
#include <vector>

#include "modules/analytics/framework/LogChannels.h"
#include "modules/game_configuration/ADataLoader.h"
#include "modules/game_configuration/GeneratedFileSettings.h"
#include "modules/game_configuration/OfflineVariantSelector.h"

namespace MirelModules::GameConfiguration {

class OfflineConfigDataLoader final : public ADataLoader {
public:
    std::shared_ptr<const GeneratedFileSettings> fileSettings = std::make_shared<GeneratedFileSettings>();
    // The draw of the variant choice; the engine's random generator when empty.
    OfflineVariantSelector::Draw draw;

    using ADataLoader::ADataLoader;

    // The chosen variant's configuration, or nullptr (logged). A text that does not read throws.
    template <typename T>
    std::shared_ptr<T> Load() {
        const std::string variant = OfflineVariantSelector(fileSettings, draw).Select();
        if (IsNullOrWhiteSpace(variant)) {
            MirelModules::Analytics::GameConfigDebug::LogError(
                "Bad variant selection. Variant is null or empty :: variant = " + variant);
            return nullptr;
        }
        std::shared_ptr<T> config = LoadVariant<T>(variant);
        MirelModules::Analytics::GameConfigDebug::Log("Loading Variant: " + variant + ",force? (False)");
        if (config) SetCurrentConfig(config->variant);
        return config;
    }

    // That variant's configuration (it becomes current), or nullptr when its resource is missing.
    template <typename T>
    std::shared_ptr<T> LoadVariant(const std::string& variantName) {
        const std::string path =
            GeneratedFileSettings::GetResourcePath(SettingsOrDefault().GetNameForVariant(variantName));
        const auto text = GeneratedFileSettings::LoadResource(path, ". Variant = " + variantName);
        if (!text) return nullptr;
        return T::Parse(*text);
    }

    bool IsValid(std::vector<std::string>& errors) const override {
        errors.clear();
        std::vector<std::string> settingsErrors;
        if (!fileSettings || !fileSettings->IsValid(settingsErrors))
            errors.emplace_back("Invalid File settings");
        return errors.empty();
    }

private:
    const GeneratedFileSettings& SettingsOrDefault() const {
        static const GeneratedFileSettings defaults;
        return fileSettings ? *fileSettings : defaults;
    }
};

}  // namespace MirelModules::GameConfiguration
