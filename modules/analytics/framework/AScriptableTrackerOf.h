#pragma once
// A tracker with a user-data record of type T, loaded from the store on first use and held (and
// changed in place, then saved) for the rest of the run.
#include <optional>
#include <string>

#include "modules/analytics/framework/AScriptableTracker.h"
#include "modules/analytics/framework/UserDataLoader.h"

namespace MirelModules::Analytics {

template <typename T>
class AScriptableTrackerOf : public AScriptableTracker {
public:
    // The preferences-store key of the tracker's record.
    virtual std::string PrefsKey() const = 0;

    T& UserData() {
        if (!m_userData) m_userData.emplace(UserDataLoader::Load<T>(PrefsKey()));
        return *m_userData;
    }
    AUserData& GetUserData() override { return UserData(); }

    // Scratch map for building events: clear, fill, pass to TrackEvent; reusing it is safe.
    ParameterMap& EventData() { return m_eventData; }

protected:
    std::optional<T> m_userData;
    ParameterMap m_eventData;
};

// A tracker that reports events but keeps no user data.
class NoUserDataScriptableTracker : public AScriptableTrackerOf<EmptyUserData> {
public:
    static constexpr const char* PREFS_KEY = "NO_USER_DATA";
    std::string PrefsKey() const override { return PREFS_KEY; }
    void Initialize() override {}
};

}  // namespace MirelModules::Analytics
