/*
 * Keeps one process-wide pointer to the installed store, which the scoped helpers save, replace
 * and put back, so nested helpers must end in reverse order.
 */
#include "engine/platform/Preferences.h"

namespace engine {

namespace {

IPreferencesStore& DefaultStore() {
    static const std::unique_ptr<IPreferencesStore> store = MakeMemoryPreferencesStore();
    return *store;
}

IPreferencesStore* s_installed = nullptr;

}  // namespace

IPreferencesStore& Preferences() { return s_installed ? *s_installed : DefaultStore(); }

void SetPreferences(IPreferencesStore* store) { s_installed = store; }

ScopedPreferences::ScopedPreferences(IPreferencesStore& store) : m_previous(s_installed) {
    SetPreferences(&store);
}

ScopedPreferences::~ScopedPreferences() { SetPreferences(m_previous); }

ScopedMemoryPreferences::ScopedMemoryPreferences()
    : m_store(MakeMemoryPreferencesStore()), m_previous(s_installed) {
    SetPreferences(m_store.get());
}

// The body runs before m_store is destroyed, so the pointer is put back while the store still
// lives.
ScopedMemoryPreferences::~ScopedMemoryPreferences() { SetPreferences(m_previous); }

}  // namespace engine
