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
    // A stored variant whose file is gone (an update removed it) is forgotten with an error logged,
    // and a fresh weighted choice is made, so one missing file does not fail every later start.
    template <typename T>
    std::shared_ptr<T> Load() {
        OfflineVariantSelector selector(fileSettings, draw);
        const bool stored = selector.HasStoredChoice();
        std::string variant = selector.Select();
        if (!IsUsableSelection(variant)) return nullptr;
        std::shared_ptr<T> config = LoadVariant<T>(variant);
        if (!config && stored) {
            MirelModules::Analytics::GameConfigDebug::LogError(
                "The stored variant '" + variant + "' has no configuration file; a new variant is chosen");
            selector.ForgetChoice();
            variant = selector.Select();
            if (!IsUsableSelection(variant)) return nullptr;
            config = LoadVariant<T>(variant);
        }
        m_loadedVariant = variant;
        MirelModules::Analytics::GameConfigDebug::Log("Loading Variant: " + variant + ",force? (False)");
        if (config) SetCurrentConfig(config->variant);
        return config;
    }

    // A variant named by the host for this run (a command line, a test): its configuration, reported
    // to the tracker as Load reports its choice, so events name the configuration that plays. The
    // stored choice is left alone. nullptr when the variant has no configuration file (logged; the
    // tracker is not told).
    template <typename T>
    std::shared_ptr<T> LoadForcedVariant(const std::string& variantName) {
        std::shared_ptr<T> config = LoadVariant<T>(variantName);
        m_loadedVariant = variantName;
        MirelModules::Analytics::GameConfigDebug::Log("Loading Variant: " + variantName + ",force? (True)");
        if (config) SetCurrentConfig(config->variant);
        return config;
    }

    // The variant name the last Load chose ("" before one chose a name).
    const std::string& LoadedVariant() const { return m_loadedVariant; }
    // The built-in resource of a variant's configuration ("Configs/GameConfig_" + name by default).
    std::string ResourcePathFor(const std::string& variantName) const {
        return GeneratedFileSettings::GetResourcePath(SettingsOrDefault().GetNameForVariant(variantName));
    }

    // That variant's configuration (it becomes current), or nullptr when its resource is missing.
    template <typename T>
    std::shared_ptr<T> LoadVariant(const std::string& variantName) {
        const std::string path = ResourcePathFor(variantName);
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
    static bool IsUsableSelection(const std::string& variant) {
        if (!IsNullOrWhiteSpace(variant)) return true;
        MirelModules::Analytics::GameConfigDebug::LogError(
            "Bad variant selection. Variant is null or empty :: variant = " + variant);
        return false;
    }

    const GeneratedFileSettings& SettingsOrDefault() const {
        static const GeneratedFileSettings defaults;
        return fileSettings ? *fileSettings : defaults;
    }

    std::string m_loadedVariant;
};

}  // namespace MirelModules::GameConfiguration
