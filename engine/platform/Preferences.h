#pragma once
// The preferences store: text and integer values by key, as the modules keep their state.
// Reading a key of the other kind answers the default; a read sees every set made before it.
// The sets of one frame are committed together at its end (CommitFrame, which the frame loop calls),
// so an app that is killed loses at most the frame it was in; Save() asks for everything to be
// forced to disk, which happens once, at the same moment. The store never throws past this interface.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct PreferenceEntry {
    std::string key;
    std::variant<std::string, int> value;
    bool operator==(const PreferenceEntry&) const = default;
};

class IPreferencesStore {
public:
    virtual ~IPreferencesStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Forces everything to disk at the end of the frame (CommitFrame): several calls cost one sync.
    virtual void Save() = 0;
    // Commits the sets made since the last call, and forces them to disk if Save() was asked for.
    // The frame loop calls it at the end of every frame; a store being closed does it too.
    virtual void CommitFrame() {}
    // Every key with its value, in key order (a replay starts from a copy of the store).
    virtual std::vector<PreferenceEntry> Entries() const = 0;
    // Whether something meant for the store's file did not reach it: the file could not be used
    // (the store fell back to memory) or a write or Save failed. A store in memory never fails.
    virtual bool HasFailedToWrite() const { return false; }
};

// A store that lives in memory only (tests, and the fallback when no data dir can be used).
std::unique_ptr<IPreferencesStore> MakeMemoryPreferencesStore();
// A store in an SQLite file (WAL); a damaged file is logged, moved aside and started afresh.
std::unique_ptr<IPreferencesStore> MakeSqlitePreferencesStore(const std::string& path);

// The store every part of the app uses. Until one is installed, an in-memory store answers.
IPreferencesStore& Preferences();
// Installs the app's store; the caller keeps ownership. nullptr goes back to the in-memory default.
void SetPreferences(IPreferencesStore* store);

// Installs `store` (not owned) for the helper's lifetime; the store installed before comes back.
class ScopedPreferences {
public:
    explicit ScopedPreferences(IPreferencesStore& store);
    ~ScopedPreferences();
    ScopedPreferences(const ScopedPreferences&) = delete;
    ScopedPreferences& operator=(const ScopedPreferences&) = delete;

private:
    IPreferencesStore* m_previous;
};

// Test helper: a fresh in-memory store installed for the helper's lifetime.
class ScopedMemoryPreferences {
public:
    ScopedMemoryPreferences();
    ~ScopedMemoryPreferences();
    IPreferencesStore& Store() { return *m_store; }

private:
    std::unique_ptr<IPreferencesStore> m_store;
    IPreferencesStore* m_previous;
};

}  // namespace engine
