#pragma once
// The value of one field of a configuration item, kept with the exact type of its record field.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace MirelModules::GameConfiguration {

using ConfigValue = std::variant<float, std::int32_t, bool, std::string>;

// Every field of an item except its id, keyed by the field's JSON key, in key order. An item has a
// handful of fields, so they sit in one sorted array (one allocation per item, not one per field).
// The keys of a record's own fields are its field names (literals that live as long as the
// program), so filling a dictionary copies no key text; a key the records do not know (a studio's
// own field) is kept in storage the dictionary shares with its copies.
class ConfigDict {
public:
    using Entry = std::pair<std::string_view, ConfigValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    void reserve(std::size_t count) { m_entries.reserve(count); }
    // Adds a field; a key already present keeps its first value (as a map's emplace does).
    void emplace(std::string_view key, ConfigValue value) {
        const auto at = LowerBound(key);
        if (at != m_entries.end() && at->first == key) return;
        m_entries.emplace(at, key, std::move(value));
    }
    // Adds a field whose key text the dictionary keeps itself.
    void emplaceOwned(std::string key, ConfigValue value) {
        if (find(key) != end()) return;
        if (!m_ownedKeys) m_ownedKeys = std::make_shared<std::deque<std::string>>();
        // A deque never moves its elements as it grows, so the views into it stay valid.
        emplace(m_ownedKeys->emplace_back(std::move(key)), std::move(value));
    }

    const_iterator find(std::string_view key) const {
        const auto at = LowerBound(key);
        return at != m_entries.end() && at->first == key ? const_iterator(at) : m_entries.end();
    }
    const ConfigValue& at(std::string_view key) const {
        const auto found = find(key);
        if (found == end()) throw std::out_of_range("ConfigDict: no field '" + std::string(key) + "'");
        return found->second;
    }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry>::const_iterator LowerBound(std::string_view key) const {
        return std::lower_bound(
            m_entries.begin(), m_entries.end(), key,
            [](const Entry& entry, std::string_view wanted) { return entry.first < wanted; });
    }

    std::vector<Entry> m_entries;
    std::shared_ptr<std::deque<std::string>> m_ownedKeys;
};

}  // namespace MirelModules::GameConfiguration
