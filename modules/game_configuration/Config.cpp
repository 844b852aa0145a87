/*
 * Loading passes resource text through ReadConfig to ConfigData::Parse. The result, nullptr
 * included, replaces the record the accessors read. Without one, Settings() throws while Weapons()
 * and Armies() return empty or default values.
 */
#include "modules/game_configuration/Config.h"

#include "engine/platform/Resources.h"
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::GameConfiguration {

using MirelModules::Analytics::MirelDebug;

const Settings& Config::Settings() const {
    if (!HasSettings()) {
        throw ConfigMissingError("Config: no game configuration with a settings item was read from '" +
                                 m_configPath + "'");
    }
    // The reference points into the held ConfigData, so it dangles once a reload drops that
    // record's last owner.
    return m_configData->settings.front();
}

std::vector<Weapons> Config::Weapons() const {
    if (!m_configData) return {};
    return m_configData->weapons;
}

Armies Config::Armies() const {
    if (m_configData && !m_configData->armies.empty()) return m_configData->armies.front();
    return {};
}

std::optional<std::string> Config::LoadResourceFile(std::string_view path) {
    return engine::Resources::LoadText(path);
}

std::shared_ptr<ConfigData> Config::ReadConfig(std::string_view json, bool suppressExceptions) {
    if (json.empty()) {
        MirelDebug::LogError("Config is empty");
        return nullptr;
    }
    // Only ConfigFormatError is caught here; an exception of another type leaves the method even
    // with suppressExceptions set.
    try {
        return ConfigData::Parse(json);
    } catch (const ConfigFormatError& failure) {
        if (!suppressExceptions) throw;
        MirelDebug::LogError(std::string("Update config exception ") + failure.what());
        return nullptr;
    }
}

void Config::LoadConfig() { m_configData = ReadConfig(LoadResourceFile(m_configPath).value_or(""), true); }

}  // namespace MirelModules::GameConfiguration
