#include "modules/analytics/AnalyticsModuleTrackerLogic.h"

#include <cmath>
#include <limits>

#include "modules/analytics/internal/DateTimeBinary.h"

namespace MirelModules::Analytics {

using namespace DateTimeBinary;

namespace {

// Counters stored in the user's record stay at their maximum instead of wrapping to a negative
// number, which would make the whole record invalid and start a new cohort.
void CountOne(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

// Whole seconds, clamped to what the record's field holds; a span that is not a number counts 0.
std::int32_t ClampedSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    const double whole = std::trunc(seconds);
    if (whole <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (whole >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

}  // namespace

void AnalyticsModuleTrackerLogic::StartSession(const ITimeProvider& timeProvider, float timeSinceStartUp) {
    m_userData.hasOpenSession = true;
    const engine::UtcTime now = timeProvider.Time();
    const std::int64_t nowTicks = TicksOf(now);
    m_timeSinceStartupOnSessionStart = timeSinceStartUp;
    m_timeSpentInGameOnSessionStart = m_userData.timeSpentInGame;
    CountOne(m_userData.sessionCount);

    const std::int64_t lastTicks = TicksFromBinary(m_userData.lastSessionDateTime);
    const bool newDay = DayOfYear(nowTicks) != DayOfYear(lastTicks) || Year(nowTicks) != Year(lastTicks);
    if (newDay) {
        CountOne(m_userData.activeDaysAfterInstall);
        m_userData.sessionDuringDayCount = 1;
    } else {
        CountOne(m_userData.sessionDuringDayCount);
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
    // Whole seconds of this session on top of the stored total, which stays at its maximum.
    const float session = realtimeSinceStartup - m_timeSinceStartupOnSessionStart;
    m_userData.timeSpentInGame =
        ClampedSeconds(static_cast<double>(ClampedSeconds(session)) + m_timeSpentInGameOnSessionStart);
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
