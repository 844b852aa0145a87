#pragma once
// The session arithmetic on the session tracker's record; made anew at every session start.
#include <cstdint>

#include "modules/analytics/AnalyticsUserData.h"
#include "modules/analytics/framework/TimeProviders.h"

namespace MirelModules::Analytics {

class AnalyticsModuleTrackerLogic {
public:
    // Works on the record in place (shared, not copied).
    explicit AnalyticsModuleTrackerLogic(AnalyticsUserData& userData)
        : m_userData(userData), m_timeSpentInGameOnSessionStart(userData.timeSpentInGame) {}

    void StartSession(const ITimeProvider& timeProvider, float timeSinceStartUp);
    void PauseSession(const ITimeProvider& timeProvider);
    void UpdateTimeSpentInGame(float realtimeSinceStartup);
    // pauseSessionDateTime once a pause was ever recorded, else lastSeen (binary form).
    std::int64_t GetLastPausedTime() const;
    // From the start of the current session to the provider's time, in ticks.
    std::int64_t CalculateSessionTime(const ITimeProvider& timeProvider) const;
    // The provider's time minus the date-time of lastBinaryTime, in ticks.
    static std::int64_t CalculateTimeSpan(const ITimeProvider& timeProvider, std::int64_t lastBinaryTime);

private:
    AnalyticsUserData& m_userData;
    float m_timeSinceStartupOnSessionStart = 0.0f;
    std::int32_t m_timeSpentInGameOnSessionStart;
};

}  // namespace MirelModules::Analytics
