/*
 * Runs play sessions on one saved record: opens them, notes pauses, decides whether a return to
 * the app continues the old session, and reports starts and ends as events. As the record outlives
 * the app, a session left open by an earlier run is completed by the next StartSession before a
 * new one opens. The module calls OnBeforeTrackEvent ahead of each event it dispatches, which
 * brings the played time and lastSeen up to date. Stored moments are in binary form and are turned
 * into ticks before any subtraction.
 */
#include "modules/analytics/AnalyticsModuleTracker.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/TextForm.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/analytics/internal/DateTimeBinary.h"

namespace MirelModules::Analytics {

namespace {
float RealTimeSinceStartup() { return static_cast<float>(engine::Clock().RealTimeSinceStartup()); }
}  // namespace

float AnalyticsModuleTracker::MaxSessionPauseTime() const {
    const auto settings = m_settings.lock();
    return settings ? settings->maxSessionPauseTime : AnalyticsModuleSettings().maxSessionPauseTime;
}

void AnalyticsModuleTracker::StartSession() {
    AnalyticsUserData& record = UserData();
    m_logic.emplace(record);
    // With true, an open session is closed however short the gap was, since it belongs to an
    // earlier run. Coming from ResumeSession there is none left to close.
    EndPreviousSessionIfAppropriate(true);
    // Marks the session open before the events below; the module would otherwise hold them back.
    m_logic->StartSession(UtcNowProvider::Instance(), RealTimeSinceStartup());
    record.appVersion = engine::Device().appVersion;
    if (record.isNewUser) {
        TrackEvent(LAUNCH_FIRST_TIME, nullptr, ETrackingEndpoint::AMPLITUDE);
        record.isNewUser = false;
    }
    m_eventData.clear();
    m_eventData["session_during_day"] = record.sessionDuringDayCount;
    TrackEvent(LAUNCH_SESSION_STARTED, m_eventData, ETrackingEndpoint::AMPLITUDE);
    record.Save();
}

// The session stays open, as the app may return. Pausing only writes to the record, so a temporary
// logic object will do, and the save lets a later run find the pause time.
void AnalyticsModuleTracker::PauseSession() {
    AnalyticsUserData& record = UserData();
    AnalyticsModuleTrackerLogic(record).PauseSession(UtcNowProvider::Instance());
    record.Save();
}

void AnalyticsModuleTracker::ResumeSession() {
    EndPreviousSessionIfAppropriate(false);
    if (!UserData().hasOpenSession) StartSession();
}

// The limit itself still continues the session: with a maxSessionPauseTime of 60, a return after
// 45 or exactly 60 seconds changes nothing, while one after 61 ends the session at the pause and
// lets ResumeSession open another.
void AnalyticsModuleTracker::EndPreviousSessionIfAppropriate(bool bypassPauseThreshold) {
    AnalyticsUserData& record = UserData();
    if (!record.hasOpenSession) return;
    const std::int64_t lastPaused = AnalyticsModuleTrackerLogic(record).GetLastPausedTime();
    const std::int64_t pauseTicks =
        AnalyticsModuleTrackerLogic::CalculateTimeSpan(UtcNowProvider::Instance(), lastPaused);
    const double pauseSeconds = static_cast<double>(pauseTicks) / DateTimeBinary::TICKS_PER_SECOND;
    if (pauseSeconds > static_cast<double>(MaxSessionPauseTime()) || bypassPauseThreshold) {
        // The session ends at the last pause (or the last event), not now. A session that saw
        // neither has no known end; it ends where it started instead of in the year 1.
        const std::int64_t end = lastPaused != 0
                                     ? DateTimeBinary::TicksFromBinary(lastPaused)
                                     : DateTimeBinary::TicksFromBinary(record.lastSessionDateTime);
        EndSessionAt(end);
    }
}

void AnalyticsModuleTracker::EndSession(const ITimeProvider& timeProvider) {
    EndSessionAt(DateTimeBinary::TicksOf(timeProvider.Time()));
}

// A session started at 12:00:00 and ended at 12:04:30 reports a session_time of 270 seconds.
void AnalyticsModuleTracker::EndSessionAt(std::int64_t endTicks) {
    AnalyticsUserData& record = UserData();
    const std::int64_t sessionTicks = endTicks - DateTimeBinary::TicksFromBinary(record.lastSessionDateTime);
    m_eventData.clear();
    m_eventData["session_time"] = static_cast<double>(sessionTicks) / DateTimeBinary::TICKS_PER_SECOND;
    m_eventData["session_during_day"] = record.sessionDuringDayCount;
    TrackEvent(LAUNCH_SESSION_COMPLETED, m_eventData, ETrackingEndpoint::AMPLITUDE);
    // Cleared only after the event: with no open session the module would hold the completion
    // event until the next one.
    record.hasOpenSession = false;
    record.Save();
}

// Ends the session at the present moment, unlike the pause path, so the next start finds nothing
// to complete.
void AnalyticsModuleTracker::OnAppQuit() {
    AnalyticsDebug::Log("OnAppQuit :: hasOpenSession = " + engine::TextForm::Of(UserData().hasOpenSession));
    EndSession(UtcNowProvider::Instance());
}

void AnalyticsModuleTracker::OnInstallParametersReceived() {
    AnalyticsUserData& record = UserData();
    record.installParamChanged =
        DateTimeBinary::DayText(DateTimeBinary::TicksOf(UtcNowProvider::Instance().Time()));
    record.Save();
    // An event names a single endpoint, so reaching two services takes two events.
    TrackEvent(INSTALL_PARAMETERS_RECEIVED, nullptr, ETrackingEndpoint::AMPLITUDE);
    TrackEvent(INSTALL_PARAMETERS_RECEIVED, nullptr, ETrackingEndpoint::ADJUST);
}

// Runs before the record is copied into the event's user properties, so the event carries the time
// played up to now.
void AnalyticsModuleTracker::OnBeforeTrackEvent(const std::string& eventName) {
    AnalyticsUserData& record = UserData();
    // Before the first session start of this run there is no logic yet: updating the time or
    // lastSeen now would move the end of a session left open by the last run into this run.
    if (!m_logic) return;
    if (record.hasOpenSession) {
        m_logic->UpdateTimeSpentInGame(RealTimeSinceStartup());
    } else {
        AnalyticsDebug::LogError(
            "The event '" + eventName +
            "' happened BEFORE Session Start! Please report this to the Core Team and try "
            "to find reproduction steps.");
    }
    // Serves as the end of an abandoned session as long as no pause has been recorded.
    record.lastSeen = DateTimeBinary::ToBinary(UtcNowProvider::Instance().Time());
    record.Save();
}

void AnalyticsModuleTracker::Register() {
    TrackerRegistry::Register(ASSET_NAME, [] { return std::make_shared<AnalyticsModuleTracker>(); });
}

}  // namespace MirelModules::Analytics
