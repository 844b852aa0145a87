/*
 * Checks what pausing, resuming and quitting do to a started module: whether its session goes on,
 * how often it asks Amplitude to upload, and what its trackers hear. Most tests store a received
 * attribution before the run starts, because the queue is then empty after two frames and
 * StartSteady passes. The recorded start-up traffic is cleared next, so the expectations count
 * what came after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ModuleTestSupport.h"

namespace MirelModules::Analytics {
namespace {

using engine::LogLevel;
using testing::HeldAdvertisingId;
using testing::ModuleRun;
using testing::PropertyText;

class ModuleAppState : public testing::ModuleEnvironment {
protected:
    // A started module whose events are sent at once.
    void StartSteady(ModuleRun& run) {
        run.Start();
        run.Frames(2);
        // A failing ASSERT leaves only this helper, not the test that called it, so the lines
        // after the call still run.
        ASSERT_TRUE(AnalyticsModule::IsInitialized());
        ASSERT_EQ(run.Module().PendingEventCount(), 0u);
        amplitude.events.clear();
        amplitude.calls.clear();
    }
    long Uploads() const {
        return std::count(amplitude.calls.begin(), amplitude.calls.end(), "UploadEvents");
    }
    static constexpr double kLongerThanASessionPause = 400.0;  // the settings allow 300 s
};

TEST_F(ModuleAppState, APauseLongerThanAllowedEndsTheSessionAtResume) {
    StoreReceivedAttribution();
    ModuleRun run;
    StartSteady(run);

    engine::AppLifecycle::NotifyPaused(true);
    EXPECT_TRUE(Logged(LogLevel::Info, "OnApplicationPause(True): isControlledInterruption = False"));
    EXPECT_EQ(run.Probe().pauseChanges, (std::vector<bool>{true}));
    EXPECT_TRUE(run.Sessions().UserData().hasPausedTime);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_TRUE(amplitude.events.empty());

    // One frame moves the virtual clock by 400 s, so the resume finds a pause above the allowed
    // 300 s and has to replace the session.
    run.LongFrame(kLongerThanASessionPause);
    engine::AppLifecycle::NotifyPaused(false);
    EXPECT_TRUE(Logged(LogLevel::Info, "OnApplicationPause(False): isControlledInterruption = False"));
    EXPECT_EQ(amplitude.Names(),
              (std::vector<std::string>{"LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED"}));
    // The start-up opened session 1 and the resume opened the next, so the new start event already
    // carries 2.
    EXPECT_EQ(PropertyText(amplitude.events[1], "session"), "2");
    EXPECT_EQ(run.Probe().pauseChanges, (std::vector<bool>{true, false}));
}

TEST_F(ModuleAppState, AControlledInterruptionNeitherPausesNorEndsTheSession) {
    struct Case {
        const char* name;
        bool activeWhilePausing;
        bool activeWhileResuming;
        long uploads;
    };
    // A token taken during the pause still keeps the resume from ending the session.
    const Case cases[] = {
        {"token active at resume only", false, true, 1},
        {"token active at both", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreReceivedAttribution();
        ModuleRun run;
        StartSteady(run);
        auto& token = run.Probe().InterruptionToken();
        // Read here instead of expecting a fixed number: the second case runs over the same store
        // as the first, where that session is already counted.
        const std::int32_t sessions = run.Sessions().UserData().sessionCount;

        // With the token inactive the pause uploads once; with it active at both ends nothing is
        // uploaded. In both cases the 400 s then pass without consequence for the session.
        token.isActive = c.activeWhilePausing;
        run.Module().OnApplicationPause(true);
        run.LongFrame(kLongerThanASessionPause);
        token.isActive = c.activeWhileResuming;
        run.Module().OnApplicationPause(false);

        EXPECT_TRUE(amplitude.events.empty()) << "no session ended or started";
        EXPECT_TRUE(run.Sessions().HasOpenSession());
        EXPECT_EQ(run.Sessions().UserData().sessionCount, sessions);
        EXPECT_EQ(Uploads(), c.uploads);
        EXPECT_EQ(run.Probe().pauseChanges, (std::vector<bool>{true, false}))
            << "the trackers still hear both";
        EXPECT_TRUE(Logged(LogLevel::Info, "OnApplicationPause(False): isControlledInterruption = True"));
        token.isActive = false;
    }
}

TEST_F(ModuleAppState, ARepeatedPauseNotificationIsIgnoredEntirely) {
    StoreReceivedAttribution();
    ModuleRun run;
    StartSteady(run);
    run.Module().OnApplicationPause(true);
    // The total is kept because the second call must not even write a log line.
    const std::size_t logged = log.Entries().size();
    run.Module().OnApplicationPause(true);

    EXPECT_EQ(run.Probe().pauseChanges, (std::vector<bool>{true}));
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(log.Entries().size(), logged);
}

TEST_F(ModuleAppState, PauseAndQuitBeforeTheStartUpHasFinishedAreIgnored) {
    // Without an answer the start-up stays waiting at the identifier, so both notifications arrive
    // before the module is initialized.
    HeldAdvertisingId advertisingId;
    ModuleRun run;
    run.Start();
    engine::AppLifecycle::NotifyPaused(true);
    engine::AppLifecycle::NotifyPaused(false);
    EXPECT_TRUE(run.Probe().pauseChanges.empty());
    EXPECT_FALSE(run.Sessions().UserData().hasPausedTime);

    // The ignored pause left no trace: the first pause after the start-up counts.
    advertisingId.Answer("ad-id");
    run.Frames(1);
    run.Module().OnApplicationPause(true);
    EXPECT_EQ(run.Probe().pauseChanges, (std::vector<bool>{true}));
}

TEST_F(ModuleAppState, QuitEndsTheSessionAndUploads) {
    StoreReceivedAttribution();
    ModuleRun run;
    StartSteady(run);
    run.Seconds(2.0);
    engine::AppLifecycle::NotifyQuitting();

    ASSERT_EQ(amplitude.Names(), (std::vector<std::string>{"LAUNCH_SESSION_COMPLETED"}));
    const ParameterMap& data = *amplitude.events[0].eventData;
    // The two frames of StartSteady can add about 2/60, or 0.03 s, to the 2 s, which the tolerance
    // of 0.1 covers.
    EXPECT_NEAR(std::get<double>(data.at("session_time")), 2.0, 0.1);
    EXPECT_FALSE(run.Sessions().HasOpenSession());
    EXPECT_EQ(amplitude.calls.back(), "UploadEvents");
}

}  // namespace
}  // namespace MirelModules::Analytics
