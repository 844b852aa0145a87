/*
 * Answers lookups by tab and item id, and lists a tab's items, over the configuration's item
 * vectors. Three tabs have typed records found through id maps built on first use; the others are
 * scanned at each call. The results point into those vectors, so they hold only while the
 * configuration lives and its vectors are unchanged.
 */
#include "modules/game_configuration/ConfigData.h"

#include "engine/platform/Sha256.h"

namespace MirelModules::GameConfiguration {

template <typename Item>
const Item* ConfigData::Lookup(const std::vector<Item>& items, std::unique_ptr<IdMap<Item>>& map,
                               std::string_view id) {
    if (!map) {
        map = std::make_unique<IdMap<Item>>();
        for (const Item& item : items) {
            // Assigning lets a later duplicate win: with ids a, b, a the entry for a points at the
            // third item. Items without an id are left out.
            if (!item.id.empty()) (*map)[item.id] = &item;
        }
    }
    const auto found = map->find(id);
    return found == map->end() ? nullptr : found->second;
}

const std::string& ConfigData::TextDigest() const {
    if (!m_textDigest) {
        // An empty source text keeps this empty string as its digest, so later calls return it at
        // once.
        m_textDigest.emplace();
        if (!m_sourceText.empty()) {
            const auto digest = engine::crypto::Sha256(m_sourceText);
            *m_textDigest = engine::crypto::ToHex(digest.data(), digest.size());
        }
    }
    return *m_textDigest;
}

const Settings* ConfigData::GetSettings(std::string_view id) const {
    return Lookup(settings, settingsMap, id);
}

const Weapons* ConfigData::GetWeapons(std::string_view id) const { return Lookup(weapons, weaponsMap, id); }

const Armies* ConfigData::GetArmies(std::string_view id) const { return Lookup(armies, armiesMap, id); }

const ABaseConfigClass* ConfigData::FindItem(std::string_view tab, std::string_view id,
                                             bool& tabKnown) const {
    tabKnown = true;
    if (tab == "Settings") return GetSettings(id);
    if (tab == "Weapons") return GetWeapons(id);
    if (tab == "Armies") return GetArmies(id);
    const ABaseConfigClass* found = nullptr;
    tabKnown = false;
    for (const UntypedTab& other : otherTabs) {
        if (other.name != tab) continue;
        tabKnown = true;
        // As in the record tabs' id maps, the later of two items with one id is the one found.
        for (const UntypedItem& item : other.items) {
            if (!item.id.empty() && item.id == id) found = &item;
        }
    }
    return found;
}

// Unlike the lookups, includes items without an id and every duplicate; an unknown tab gives an
// empty list.
std::vector<const ABaseConfigClass*> ConfigData::TabItems(std::string_view tab) const {
    std::vector<const ABaseConfigClass*> items;
    const auto add = [&items](const auto& tabItems) {
        for (const auto& item : tabItems) items.push_back(&item);
    };
    if (tab == "Settings") add(settings);
    if (tab == "Weapons") add(weapons);
    if (tab == "Armies") add(armies);
    for (const UntypedTab& other : otherTabs) {
        if (other.name == tab) add(other.items);
    }
    return items;
}

}  // namespace MirelModules::GameConfiguration
