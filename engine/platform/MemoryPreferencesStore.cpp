/*
 * Keeps preferences in an ordered map whose values are either text or an integer. Both setters go
 * through Put, which replaces a value of either kind, while the getters answer the default for an
 * absent key or a value of the other kind. Nothing reaches a disk, so Save has no work and the
 * contents end with the store.
 */
#include <map>
#include <string>
#include <variant>

#include "engine/platform/Preferences.h"

namespace engine {

namespace {

class MemoryPreferencesStore final : public IPreferencesStore {
public:
    bool HasKey(std::string_view key) const override { return m_values.find(key) != m_values.end(); }

    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        const auto found = m_values.find(key);
        if (found == m_values.end()) return std::string(defaultValue);
        // get_if gives null for the other kind, where std::get would throw.
        const auto* text = std::get_if<std::string>(&found->second);
        return text ? *text : std::string(defaultValue);
    }

    int GetInt(std::string_view key, int defaultValue) const override {
        const auto found = m_values.find(key);
        if (found == m_values.end()) return defaultValue;
        const auto* number = std::get_if<int>(&found->second);
        return number ? *number : defaultValue;
    }

    void SetString(std::string_view key, std::string_view value) override { Put(key, std::string(value)); }
    void SetInt(std::string_view key, int value) override { Put(key, value); }

    void DeleteKey(std::string_view key) override {
        if (const auto found = m_values.find(key); found != m_values.end()) m_values.erase(found);
    }

    void DeleteAll() override { m_values.clear(); }
    void Save() override {}

    std::vector<PreferenceEntry> Entries() const override {
        std::vector<PreferenceEntry> entries;
        // The map iterates in key order, which gives the order the interface promises.
        for (const auto& [key, value] : m_values) entries.push_back({key, value});
        return entries;
    }

private:
    // An existing key takes on the new kind too: after SetString("a", "x") and SetInt("a", 3),
    // GetString("a") answers its default.
    void Put(std::string_view key, std::variant<std::string, int> value) {
        if (const auto found = m_values.find(key); found != m_values.end()) {
            found->second = std::move(value);
        } else {
            m_values.emplace(std::string(key), std::move(value));
        }
    }

    // std::less<> lets find take a string_view without building a std::string for each lookup.
    std::map<std::string, std::variant<std::string, int>, std::less<>> m_values;
};

}  // namespace

std::unique_ptr<IPreferencesStore> MakeMemoryPreferencesStore() {
    return std::make_unique<MemoryPreferencesStore>();
}

}  // namespace engine
