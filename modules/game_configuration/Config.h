#pragma once
// The game's configuration holder: a behaviour on the app-wide object that reads the built-in
// configuration text when it is enabled and hands the game its Settings and Weapons records.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "modules/game_configuration/ConfigData.h"

namespace MirelModules::GameConfiguration {

// Settings asked of a holder that has no configuration with a settings item.
class ConfigMissingError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Config : public engine::Behaviour {
public:
    // The resource path of the game configuration the app ships.
    static constexpr const char* DEFAULT_CONFIG_PATH = "Configs/GameConfig";

    explicit Config(std::string configPath = DEFAULT_CONFIG_PATH) : m_configPath(std::move(configPath)) {}
    // A holder handed the configuration one of the module's loaders read (nullptr when none could
    // be read): it keeps that one when enabled instead of reading `configPath`, the resource the
    // loaded configuration came from. LoadConfig() still reads the resource again.
    Config(std::string configPath, std::shared_ptr<ConfigData> loaded)
        : m_configPath(std::move(configPath)), m_configData(std::move(loaded)), m_handedIn(true) {}

    const std::string& ConfigPath() const { return m_configPath; }
    void SetConfigPath(std::string path) { m_configPath = std::move(path); }

    // The configuration read last; nullptr when the last read failed or nothing was read yet.
    const std::shared_ptr<ConfigData>& GetConfigData() const { return m_configData; }

    // Whether Settings() can be read: a configuration with at least one settings item.
    bool HasSettings() const { return m_configData && !m_configData->settings.empty(); }
    // The first settings item, whatever its id. Throws ConfigMissingError when HasSettings() is false.
    const GameConfiguration::Settings& Settings() const;
    // A fresh copy of every weapons item in file order (empty without a configuration).
    std::vector<GameConfiguration::Weapons> Weapons() const;
    // The first armies item, or an item of defaults when the configuration has none.
    GameConfiguration::Armies Armies() const;

    // The text of the built-in text resource at `path`; nullopt when there is none.
    static std::optional<std::string> LoadResourceFile(std::string_view path);

    // Parses a configuration text. An empty text logs "Config is empty" on MirelDebug and gives
    // nullptr. A text that does not read throws ConfigFormatError, or with suppressExceptions logs
    // "Update config exception " + the reader's message on MirelDebug and gives nullptr.
    static std::shared_ptr<ConfigData> ReadConfig(std::string_view json, bool suppressExceptions);

    // Reads the configuration again from ConfigPath(); a missing resource counts as an empty text
    // and a failed read leaves the holder without configuration.
    void LoadConfig();

    void OnEnable() override {
        if (!m_handedIn) LoadConfig();
    }

private:
    std::string m_configPath;
    std::shared_ptr<ConfigData> m_configData;
    bool m_handedIn = false;
};

}  // namespace MirelModules::GameConfiguration
