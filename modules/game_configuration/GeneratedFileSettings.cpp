#include "modules/game_configuration/GeneratedFileSettings.h"

#include <algorithm>
#include <cctype>

namespace MirelModules::GameConfiguration {

bool IsNullOrWhiteSpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

std::string GeneratedFileSettings::GetResourcePath(std::string_view file) {
    std::string path(RESOURCE_SUB_FOLDER);
    path += '/';
    path += file;
    return path;
}

std::string GeneratedFileSettings::GetNameForVariant(std::string_view variant) const {
    std::string name;
    name.reserve(m_configName.size() + m_nameSeparator.size() + variant.size());
    name.append(m_configName).append(m_nameSeparator).append(variant);
    return name;
}

bool GeneratedFileSettings::IsValid(std::vector<std::string>& errors) const {
    errors.clear();
    if (IsNullOrWhiteSpace(m_masterClassName)) errors.emplace_back("Master Class Name cannot be empty");
    if (m_masterClassName.find(' ') != std::string::npos) errors.emplace_back("Master Class Name cannot contain spaces");
    if (IsNullOrWhiteSpace(m_outputFolder.Path)) errors.emplace_back("Please set Output folder");
    if (IsNullOrWhiteSpace(m_configName)) errors.emplace_back("Config Name cannot be empty");
    if (IsNullOrWhiteSpace(m_nameSeparator)) errors.emplace_back("Name separator cannot be empty");
    if (IsNullOrWhiteSpace(m_variantName)) errors.emplace_back("Variant Name cannot be empty");
    if (!m_variantName.empty() && !m_configName.empty() && m_variantName == m_configName) {
        errors.emplace_back("Variant Name cannot be the same as Config Name");
    }
    return errors.empty();
}

}  // namespace MirelModules::GameConfiguration
