#pragma once
// The naming of the configuration files among the built-in resources: the default configuration
// "Configs/GameConfig", the variant data file "Configs/VariantConfig" and one configuration per
// variant "Configs/GameConfig_<variant>". Also drives the editor's code generator.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/game_configuration/TextParts.h"

namespace MirelModules::GameConfiguration {

struct FolderReference {
    std::string GUID;
    std::string Path;
};

class GeneratedFileSettings {
public:
    static constexpr const char* RESOURCE_SUB_FOLDER = "Configs";

    std::string m_masterClassName = "ConfigData";  // the editor generator's only
    std::string m_configName = "GameConfig";
    std::string m_nameSeparator = "_";
    std::string m_variantName = "VariantConfig";
    FolderReference m_outputFolder;  // the editor generator's only

    // "Configs/" + file.
    static std::string GetResourcePath(std::string_view file);
    // The text of the built-in resource at `path`. When there is none, logs the error
    // "Couldn't find '<path>' file on a Resource folder" followed by `detail` on the configuration
    // channel and gives nullopt.
    static std::optional<std::string> LoadResource(const std::string& path, std::string_view detail = {});
    // m_configName + m_nameSeparator + variant.
    std::string GetNameForVariant(std::string_view variant) const;

    // Whether the settings are usable; the reasons go into `errors` (a fresh list each call).
    bool IsValid(std::vector<std::string>& errors) const;
};

}  // namespace MirelModules::GameConfiguration
