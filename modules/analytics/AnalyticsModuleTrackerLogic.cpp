#include "modules/analytics/AnalyticsModuleTrackerLogic.h"

#include "modules/analytics/DateTimeBinary.h"

namespace MirelModules::Analytics {

using namespace DateTimeBinary;

void AnalyticsModuleTrackerLogic::StartSession(const ITimeProvider& timeProvider, float timeSinceStartUp) {
    m_userData.hasOpenSession = true;
    const engine::UtcTime now = timeProvider.Time();
    const std::int64_t nowTicks = TicksOf(now);
    m_timeSinceStartupOnSessionStart = timeSinceStartUp;
    m_timeSpentInGameOnSessionStart = m_userData.timeSpentInGame;
    m_userData.sessionCount += 1;

    const std::int64_t lastTicks = TicksFromBinary(m_userData.lastSessionDateTime);
    const bool newDay = DayOfYear(nowTicks) != DayOfYear(lastTicks) || Year(nowTicks) != Year(lastTicks);
    if (newDay) {
        m_userData.activeDaysAfterInstall += 1;
        m_userData.sessionDuringDayCount = 1;
    } else {
        m_userData.sessionDuringDayCount += 1;
    }
    m_userData.daysAfterInstall =
        m_userData.cohortDateTime > 0
            ? static_cast<std::int32_t>((nowTicks - TicksFromBinary(m_userData.cohortDateTime)) /
                                        TICKS_PER_DAY)
            : 0;
    m_userData.lastSessionDateTime = ToBinary(now);
}

void AnalyticsModuleTrackerLogic::PauseSession(const ITimeProvider& timeProvider) {
    m_userData.pauseSessionDateTime = ToBinary(timeProvider.Time());
    m_userData.hasPausedTime = true;
}

void AnalyticsModuleTrackerLogic::UpdateTimeSpentInGame(float realtimeSinceStartup) {
    m_userData.timeSpentInGame =
        static_cast<std::int32_t>(realtimeSinceStartup - m_timeSinceStartupOnSessionStart) +
        m_timeSpentInGameOnSessionStart;
}

std::int64_t AnalyticsModuleTrackerLogic::GetLastPausedTime() const {
    return m_userData.hasPausedTime ? m_userData.pauseSessionDateTime : m_userData.lastSeen;
}

std::int64_t AnalyticsModuleTrackerLogic::CalculateSessionTime(const ITimeProvider& timeProvider) const {
    return CalculateTimeSpan(timeProvider, m_userData.lastSessionDateTime);
}

std::int64_t AnalyticsModuleTrackerLogic::CalculateTimeSpan(const ITimeProvider& timeProvider,
                                                            std::int64_t lastBinaryTime) {
    return TicksOf(timeProvider.Time()) - TicksFromBinary(lastBinaryTime);
}

}  // namespace MirelModules::Analytics
