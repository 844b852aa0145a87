#pragma once
// The configuration of this game: the "settings", "weapons" and "armies" tabs, in file order, with id maps
// built on the first lookup, and every other tab of the text as untyped items, so a studio's own
// tabs and fields are found by the typed lookup too. A parsed configuration is never changed
// afterwards.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "modules/game_configuration/AConfigData.h"
#include "modules/game_configuration/ConfigFormatError.h"
#include "modules/game_configuration/ConfigItems.h"

namespace MirelModules::GameConfiguration {

namespace detail {
class ConfigReader;
}

// A tab of the text that this game's records do not describe. `name` is its lookup name: the
// JSON key with its first letter capitalised ("snake" is the tab "Snake").
struct UntypedTab {
    std::string name;
    std::vector<UntypedItem> items;
};

class ConfigData final : public AConfigData {
public:
    std::vector<GameConfiguration::Settings> settings;
    std::vector<GameConfiguration::Weapons> weapons;
    std::vector<GameConfiguration::Armies> armies;
    std::vector<UntypedTab> otherTabs;

    // Reads a configuration text (see the JSON form in ConfigJson.cpp), runs the after-read steps of
    // every item and makes the result the current configuration. Throws ConfigFormatError.
    static std::shared_ptr<ConfigData> Parse(std::string_view json);

    // The SHA-256 (hex) of the text this configuration was read from: two runs with the same
    // digest played on the same configuration. Worked out on the first call (only a recording or
    // a replay asks), then kept; "" for a configuration built in code rather than read.
    const std::string& TextDigest() const;

    // The first item of each tab; nullptr when the tab is empty.
    const GameConfiguration::Settings* Settings() const {
        return settings.empty() ? nullptr : &settings.front();
    }
    const GameConfiguration::Weapons* Weapons() const { return weapons.empty() ? nullptr : &weapons.front(); }
    const GameConfiguration::Armies* Armies() const { return armies.empty() ? nullptr : &armies.front(); }

    // The item with exactly this id (the last one when ids repeat); nullptr when none.
    const GameConfiguration::Settings* GetSettings(std::string_view id) const;
    const GameConfiguration::Weapons* GetWeapons(std::string_view id) const;
    const GameConfiguration::Armies* GetArmies(std::string_view id) const;

    // The items of a tab by its lookup name ("Settings", a studio's "Snake"), in file order; empty
    // when the text has no such tab. What a studio's own record type reads (ConfigRecords.h).
    std::vector<const ABaseConfigClass*> TabItems(std::string_view tab) const;

protected:
    const ABaseConfigClass* FindItem(std::string_view tab, std::string_view id,
                                     bool& tabKnown) const override;

private:
    friend class detail::ConfigReader;

    template <typename Item>
    using IdMap = std::map<std::string, const Item*, std::less<>>;

    template <typename Item>
    static const Item* Lookup(const std::vector<Item>& items, std::unique_ptr<IdMap<Item>>& map,
                              std::string_view id);

    mutable std::unique_ptr<IdMap<GameConfiguration::Settings>> settingsMap;
    mutable std::unique_ptr<IdMap<GameConfiguration::Weapons>> weaponsMap;
    mutable std::unique_ptr<IdMap<GameConfiguration::Armies>> armiesMap;
    std::string m_sourceText;
    mutable std::optional<std::string> m_textDigest;
};

}  // namespace MirelModules::GameConfiguration
