/*
 * Builds the names and resource paths of configuration files, reads their text and checks the
 * settings behind those names. GetNameForVariant gives a bare file name, which needs
 * GetResourcePath to become a path that LoadResource can read.
 */
#include "modules/game_configuration/GeneratedFileSettings.h"

#include "engine/platform/Resources.h"
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::GameConfiguration {

std::string GeneratedFileSettings::GetResourcePath(std::string_view file) {
    std::string path(RESOURCE_SUB_FOLDER);
    path += '/';
    path += file;
    return path;
}

std::optional<std::string> GeneratedFileSettings::LoadResource(const std::string& path,
                                                               std::string_view detail) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    // Tests for presence, not content: a resource that exists but is empty is returned as an empty
    // string without an error.
    if (!text) {
        MirelModules::Analytics::GameConfigDebug::LogError(
            "Couldn't find '" + path + "' file on a Resource folder" + std::string(detail));
    }
    return text;
}

std::string GeneratedFileSettings::GetNameForVariant(std::string_view variant) const {
    std::string name;
    name.reserve(m_configName.size() + m_nameSeparator.size() + variant.size());
    name.append(m_configName).append(m_nameSeparator).append(variant);
    return name;
}

// The checks do not stop at the first failure, so one call lists the reasons together. A
// default-constructed object is refused for its output folder alone, which starts empty.
bool GeneratedFileSettings::IsValid(std::vector<std::string>& errors) const {
    errors.clear();
    if (IsNullOrWhiteSpace(m_masterClassName)) errors.emplace_back("Master Class Name cannot be empty");
    if (m_masterClassName.find(' ') != std::string::npos)
        errors.emplace_back("Master Class Name cannot contain spaces");
    if (IsNullOrWhiteSpace(m_outputFolder.Path)) errors.emplace_back("Please set Output folder");
    if (IsNullOrWhiteSpace(m_configName)) errors.emplace_back("Config Name cannot be empty");
    if (IsNullOrWhiteSpace(m_nameSeparator)) errors.emplace_back("Name separator cannot be empty");
    if (IsNullOrWhiteSpace(m_variantName)) errors.emplace_back("Variant Name cannot be empty");
    // Equal names would give the variant data and the default configuration the same resource
    // path. Two empty names are left to the checks above.
    if (!m_variantName.empty() && !m_configName.empty() && m_variantName == m_configName) {
        errors.emplace_back("Variant Name cannot be the same as Config Name");
    }
    return errors.empty();
}

}  // namespace MirelModules::GameConfiguration
