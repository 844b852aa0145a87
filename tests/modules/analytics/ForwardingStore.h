#pragma once
// A store that hands every call to another one: tests derive from it to watch some of the calls.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Preferences.h"

namespace MirelModules::Analytics::testing {

class ForwardingStore : public engine::IPreferencesStore {
public:
    explicit ForwardingStore(engine::IPreferencesStore& store) : m_store(store) {}
    bool HasKey(std::string_view key) const override { return m_store.HasKey(key); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return m_store.GetString(key, defaultValue);
    }
    int GetInt(std::string_view key, int defaultValue) const override {
        return m_store.GetInt(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { m_store.SetString(key, value); }
    void SetInt(std::string_view key, int value) override { m_store.SetInt(key, value); }
    void DeleteKey(std::string_view key) override { m_store.DeleteKey(key); }
    void DeleteAll() override { m_store.DeleteAll(); }
    void Save() override { m_store.Save(); }
    std::vector<engine::PreferenceEntry> Entries() const override { return m_store.Entries(); }

private:
    engine::IPreferencesStore& m_store;
};

// Installs a store for the helper's lifetime, and puts `previous` back after.
class InstalledStore {
public:
    InstalledStore(engine::IPreferencesStore& store, engine::IPreferencesStore& previous)
        : m_previous(previous) {
        engine::SetPreferences(&store);
    }
    ~InstalledStore() { engine::SetPreferences(&m_previous); }
    InstalledStore(const InstalledStore&) = delete;
    InstalledStore& operator=(const InstalledStore&) = delete;

private:
    engine::IPreferencesStore& m_previous;
};

}  // namespace MirelModules::Analytics::testing
