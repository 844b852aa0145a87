/*
 * Plays whole app runs against a stored user record and checks the session events they raise and
 * the counters they leave. The environment holds the clock and the store and outlives the runs; a
 * run is a tracker that loads the record, and events it raises are fed back to it. Restart moves
 * time on between two runs, so the earlier run has to be out of scope by then. Leaving the scope
 * without OnAppQuit stands for a killed app, whose open session the next start must close.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "AnalyticsTestSupport.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/internal/DateTimeBinary.h"

namespace MirelModules::Analytics {
namespace {

using testing::AnalyticsEnvironment;
using testing::RaisedEvents;
using testing::Utc;

// One app run: a fresh tracker (the record is loaded from the store on first use) whose events go
// through OnBeforeTrackEvent as the module dispatches them.
class AppRun {
public:
    // The callback uses the tracker, which is declared first and so exists before the events are
    // listened to and until after they no longer are. It holds the address of this run, so a run
    // must not be copied or moved.
    AppRun() : events([this](const std::string& name) { tracker.OnBeforeTrackEvent(name); }) {}
    AnalyticsModuleTracker tracker;
    RaisedEvents events;
    AnalyticsUserData& Record() { return tracker.UserData(); }
};

// A missing key or a value of another type throws, so the test fails rather than reading a wrong
// number.
double SessionTime(const testing::RaisedEvent& event) {
    return std::get<double>(event.data->at("session_time"));
}
std::int32_t DuringDay(const testing::RaisedEvent& event) {
    return std::get<std::int32_t>(event.data->at("session_during_day"));
}

TEST(Sessions, FirstRunMakesTheRecordAndReportsTheFirstLaunch) {
    AnalyticsEnvironment env(Utc(2024, 3, 4, 10));
    AppRun run;
    run.tracker.StartSession();

    // The first launch is reported before the session it belongs to.
    ASSERT_EQ(run.events.Names(), (std::vector<std::string>{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED"}));
    EXPECT_FALSE(run.events.events[0].data.has_value());
    EXPECT_EQ(run.events.events[0].endPoint, ETrackingEndpoint::AMPLITUDE);
    EXPECT_EQ(DuringDay(run.events.events[1]), 1);
    const auto& record = run.Record();
    EXPECT_EQ(record.sessionCount, 1);
    EXPECT_EQ(record.activeDaysAfterInstall, 0);
    EXPECT_EQ(record.daysAfterInstall, 0);
    EXPECT_FALSE(record.isNewUser);
    EXPECT_TRUE(record.hasOpenSession);
    EXPECT_EQ(record.cohortDay, "2024-03-04");
    // March 4 in a leap year is day 31 + 29 + 4 = 64. It is a Monday, counted as 1, and as that
    // year also began on a Monday, nine full weeks lie before it and it falls in week 10.
    EXPECT_EQ(record.cohortDayNumber, 64);
    EXPECT_EQ(record.cohortYearNumber, 2024);
    EXPECT_EQ(record.cohortWeekday, 1);
    EXPECT_EQ(record.cohortWeekNumber, 10);
    EXPECT_EQ(record.appName, "Siegepath");
    EXPECT_EQ(record.deviceId, "device-1");
    EXPECT_EQ(record.startVersion, "1.0.0");
    EXPECT_EQ(record.lastSeen, DateTimeBinary::ToBinary(Utc(2024, 3, 4, 10)));
    // The stored text equals the record in memory, so starting a session leaves nothing unsaved.
    EXPECT_EQ(env.Store().GetString("AnalyticsModule_User_Data"), record.ToJson());
}

TEST(Sessions, LaterStartsCountDaysFromTheUtcCalendar) {
    struct Case {
        const char* name;
        engine::UtcTime install;
        engine::UtcTime secondStart;
        std::int32_t activeDays;
        std::int32_t duringDay;
        std::int32_t daysAfterInstall;
    };
    // Active days go by the calendar, days after install by full 24 hours: from 22:00 to 08:00 is
    // a new day but only 10 hours, so 1 and 0. In the last row both dates are day 64 of their
    // year, so comparing day numbers alone would take them for the same day.
    const Case cases[] = {
        {"next day, under 24 hours", Utc(2024, 3, 4, 22), Utc(2024, 3, 5, 8), 1, 1, 0},
        {"next day, over 24 hours", Utc(2024, 3, 4, 8), Utc(2024, 3, 5, 9), 1, 1, 1},
        {"same day", Utc(2024, 3, 4, 8), Utc(2024, 3, 4, 20), 0, 2, 0},
        {"same day of the year, next year", Utc(2023, 3, 5, 8), Utc(2024, 3, 4, 8), 1, 1, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsEnvironment env(c.install);
        {
            AppRun first;
            first.tracker.StartSession();
            // Quitting closes the session; otherwise the second start would also report a
            // completed one.
            first.tracker.OnAppQuit();
        }
        // The clock stood still during the first run, so the difference between the two dates is
        // just what has to pass.
        env.Restart(std::chrono::duration<double>(c.secondStart - c.install).count());
        AppRun second;
        second.tracker.StartSession();
        EXPECT_EQ(second.Record().sessionCount, 2);
        EXPECT_EQ(second.Record().activeDaysAfterInstall, c.activeDays);
        EXPECT_EQ(second.Record().sessionDuringDayCount, c.duringDay);
        EXPECT_EQ(second.Record().daysAfterInstall, c.daysAfterInstall);
        EXPECT_EQ(second.events.Names(), std::vector<std::string>{"LAUNCH_SESSION_STARTED"});
    }
}

// A record whose counters reached their maximum keeps counting there: wrapping to a negative
// number would make the record invalid and throw the user's cohort away.
TEST(Sessions, CountersAtTheirMaximumStayThere) {
    AnalyticsEnvironment env(Utc(2024, 3, 4, 8));
    {
        AppRun first;
        first.tracker.StartSession();
        first.tracker.OnAppQuit();
    }
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    auto stored = nlohmann::json::parse(env.Store().GetString("AnalyticsModule_User_Data"));
    // The counters are raised in the stored text while no run is alive, so the next tracker loads
    // them as its own.
    for (const char* counter :
         {"sessionCount", "sessionDuringDayCount", "activeDaysAfterInstall", "timeSpentInGame"})
        stored[counter] = kMax;
    env.Store().SetString("AnalyticsModule_User_Data", stored.dump());

    // The second pass goes on from the record that the first one saved, with the counters still at
    // their maximum.
    for (const double later : {3600.0, 86400.0}) {  // the same day, then the next
        SCOPED_TRACE(later);
        env.Restart(later);
        AppRun run;
        run.tracker.StartSession();
        // Thirty seconds of play would push the time spent over the maximum if they were simply
        // added.
        env.Clock().Advance(30.0);
        run.tracker.OnAppQuit();
        EXPECT_EQ(run.events.Names(),
                  (std::vector<std::string>{"LAUNCH_SESSION_STARTED", "LAUNCH_SESSION_COMPLETED"}));
        // The old cohort day shows that the record was kept and not made anew.
        EXPECT_EQ(run.Record().cohortDay, "2024-03-04");
        EXPECT_EQ(run.Record().sessionCount, kMax);
        // Only the count for the day starts again at 1, and only when the day changes.
        EXPECT_EQ(run.Record().sessionDuringDayCount, later < 86400.0 ? kMax : 1);
        EXPECT_EQ(run.Record().activeDaysAfterInstall, kMax);
        EXPECT_EQ(run.Record().timeSpentInGame, kMax);
    }
}

TEST(Sessions, AResumeEndsTheSessionOnlyAfterAPauseLongerThanTheLimit) {
    // The two values lie on either side of the default limit: exactly 300 s still continues the
    // session, 301 s ends it.
    for (const int pauseSeconds : {300, 301}) {
        SCOPED_TRACE(pauseSeconds);
        AnalyticsEnvironment env;
        AppRun run;
        run.tracker.StartSession();
        env.Clock().Advance(60.0);
        run.tracker.PauseSession();
        env.Clock().Advance(pauseSeconds);
        // Drops the events of the start, so that what follows was raised by the resume.
        run.events.events.clear();
        run.tracker.ResumeSession();
        if (pauseSeconds == 300) {
            EXPECT_TRUE(run.events.events.empty());
            EXPECT_EQ(run.Record().sessionCount, 1);
        } else {
            ASSERT_EQ(run.events.Names(),
                      (std::vector<std::string>{"LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED"}));
            // The session ends where the pause began, so the 301 s of the pause are not part of
            // its length.
            EXPECT_DOUBLE_EQ(SessionTime(run.events.events[0]), 60.0);
            EXPECT_EQ(DuringDay(run.events.events[1]), 2);
            EXPECT_EQ(run.Record().sessionCount, 2);
        }
    }
}

TEST(Sessions, TheSettingsPauseLimitIsUsed) {
    AnalyticsEnvironment env;
    AppRun run;
    auto settings = std::make_shared<AnalyticsModuleSettings>();
    // A pause of 11 s is over this limit but far under the default of 300 s, so a second session
    // proves that the setting was used.
    settings->maxSessionPauseTime = 10.0f;
    run.tracker.SetSettings(settings);
    run.tracker.StartSession();
    run.tracker.PauseSession();
    env.Clock().Advance(11.0);
    run.tracker.ResumeSession();
    EXPECT_EQ(run.Record().sessionCount, 2);
}

TEST(Sessions, ARunKilledWhilePausedIsClosedAtThePauseOnTheNextStart) {
    AnalyticsEnvironment env;
    {
        AppRun first;
        first.tracker.StartSession();
        env.Clock().Advance(45.5);
        first.tracker.PauseSession();
    }  // killed: no quit
    env.Restart(3600.0);
    AppRun second;
    second.tracker.StartSession();
    ASSERT_EQ(second.events.Names(),
              (std::vector<std::string>{"LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED"}));
    // The length runs to the recorded pause; the hour until the next start does not count.
    EXPECT_DOUBLE_EQ(SessionTime(second.events.events[0]), 45.5);
    // The old session is completed before the new one is counted, so it still reports itself as
    // the first of the day.
    EXPECT_EQ(DuringDay(second.events.events[0]), 1);
    EXPECT_TRUE(second.Record().hasOpenSession);
}

TEST(Sessions, ARecordedPauseStaysTheEndOfLaterSessionsClosedWithoutAPause) {
    AnalyticsEnvironment env;
    {
        AppRun first;
        first.tracker.StartSession();
        env.Clock().Advance(30.0);
        first.tracker.PauseSession();  // the only pause ever
        env.Clock().Advance(10.0);
        // Ten seconds are within the limit, so the same session goes on, but the time of the pause
        // stays in the record.
        first.tracker.ResumeSession();
        first.tracker.OnAppQuit();
    }
    env.Restart(600.0);
    {
        AppRun second;
        second.tracker.StartSession();
        env.Clock().Advance(120.0);
        second.tracker.OnBeforeTrackEvent("SOME_EVENT");
    }  // killed without a pause
    env.Restart(600.0);
    AppRun third;
    third.tracker.StartSession();
    ASSERT_EQ(third.events.events.front().name, "LAUNCH_SESSION_COMPLETED");
    // Ends at the first run's pause, long before the second session began: a negative length.
    EXPECT_LT(SessionTime(third.events.events.front()), 0.0);
    // The resume, the quit and two later starts have all left the flag set.
    EXPECT_TRUE(third.Record().hasPausedTime);
}

TEST(Sessions, QuitEndsTheSessionAtTheQuitMoment) {
    AnalyticsEnvironment env;
    AppRun run;
    run.tracker.StartSession();
    env.Clock().Advance(12.25);
    // Captures the log from here on, so the text looked for below was written by the quit.
    engine::LogCapture log;
    run.events.events.clear();
    run.tracker.OnAppQuit();
    ASSERT_EQ(run.events.Names(), std::vector<std::string>{"LAUNCH_SESSION_COMPLETED"});
    EXPECT_DOUBLE_EQ(SessionTime(run.events.events[0]), 12.25);
    EXPECT_FALSE(run.Record().hasOpenSession);
    // The log shows the session still open although the record ends up closed: it was written
    // before the closing.
    EXPECT_TRUE(log.HasFragment("hasOpenSession = True"));
}

TEST(Sessions, TimeSpentInGameAddsThisSessionsRealTimeToEarlierSessions) {
    AnalyticsEnvironment env;
    {
        AppRun first;
        first.tracker.StartSession();
        env.Clock().Advance(100.7);
        first.tracker.OnBeforeTrackEvent("E");
        // The time is kept in whole seconds, with the fraction cut off and not rounded up.
        EXPECT_EQ(first.Record().timeSpentInGame, 100);
        first.tracker.OnAppQuit();
    }
    env.Restart(60.0);
    env.Clock().Advance(5.0);  // real time before the session starts does not count
    AppRun second;
    second.tracker.StartSession();
    env.Clock().Advance(20.0);
    second.tracker.OnBeforeTrackEvent("E");
    // 100 s from the first run and 20 s from this session. Counting the 5 s before the start would
    // give 125.
    EXPECT_EQ(second.Record().timeSpentInGame, 120);
}

TEST(Sessions, EventsOutsideASessionAreReported) {
    AnalyticsEnvironment env;
    AppRun run;
    run.tracker.StartSession();
    // After the quit no session is open, so the next event falls outside one even though a session
    // did run before.
    run.tracker.OnAppQuit();
    engine::LogCapture log;
    run.tracker.OnBeforeTrackEvent("LATE_EVENT");
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Error,
                std::string(AnalyticsDebug::PREFIX) +
                    "The event 'LATE_EVENT' happened BEFORE Session Start! Please report this to the Core "
                    "Team and try to find reproduction steps."));
}

TEST(Sessions, AttributionUpdatesAreDatedAndReportedToBothEndpoints) {
    AnalyticsEnvironment env(Utc(2024, 7, 1, 23, 59, 59));
    AppRun run;
    run.tracker.StartSession();
    run.events.events.clear();
    // Two seconds carry the clock past midnight to 00:00:01 on July 2. The date in the record must
    // be that of the arrival, not of the session's start.
    env.Clock().Advance(2.0);
    run.tracker.OnInstallParametersReceived();
    ASSERT_EQ(run.events.events.size(), 2u);
    EXPECT_EQ(run.events.events[0].name, "INSTALL_PARAMETERS_RECEIVED");
    EXPECT_EQ(run.events.events[0].endPoint, ETrackingEndpoint::AMPLITUDE);
    EXPECT_EQ(run.events.events[1].endPoint, ETrackingEndpoint::ADJUST);
    EXPECT_FALSE(run.events.events[1].data.has_value());
    EXPECT_EQ(run.Record().installParamChanged, "2024-07-02");
}

TEST(Sessions, TheSessionTrackerComesFirstAndAddsItsUserProperties) {
    AnalyticsEnvironment env;
    AppRun run;
    // The lowest possible number, so no other tracker can be ordered before this one.
    EXPECT_EQ(run.tracker.ExecutionOrder(), std::numeric_limits<std::int32_t>::min());
    run.tracker.SetIDFA_GAID("ad-id");
    run.tracker.StartSession();
    ParameterMap properties;
    run.Record().Populate(properties);
    // An exact count, so a property that is added or removed has to be changed here too.
    EXPECT_EQ(properties.size(), 16u);
    EXPECT_EQ(properties.at("idfa_gaid"), ParameterValue(std::string("ad-id")));
    EXPECT_EQ(properties.at("session"), ParameterValue(1));
    EXPECT_EQ(properties.at("analytics_module_version"), ParameterValue(std::string("2.7.4")));
    EXPECT_EQ(properties.at("device_type"), ParameterValue(std::string("phone")));
    // No install parameters arrived in this run, so the property is left out rather than sent
    // empty.
    EXPECT_FALSE(properties.contains("install_param_changed"));
}

}  // namespace
}  // namespace MirelModules::Analytics
