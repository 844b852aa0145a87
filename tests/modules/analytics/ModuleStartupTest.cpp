/*
 * Checks the start-up from the call of Initialize to the end of its task, along with refusal,
 * failure and cancellation. The call creates the module and gathers the trackers, then waits for
 * the advertising identifier while frames go on. Once that is answered, the services start, the
 * first session opens and IsInitialized turns true. The task itself completes later, after the
 * wait for the attribution has ended, so tests of that phase run several seconds of virtual time.
 * A failure is written to the log and does not surface through the task.
 */
#include <gtest/gtest.h>

#include "ModuleTestSupport.h"
#include "modules/analytics/InstallParameters.h"

namespace MirelModules::Analytics {
namespace {

using engine::LogLevel;
using testing::HeldAdvertisingId;
using testing::ModuleRun;
using testing::SettingsJson;

class ModuleStartup : public testing::ModuleEnvironment {};

// Keeps the order in which the module holds its trackers, which is what the start-up test
// compares.
std::vector<std::string> TrackerNames(const AnalyticsModule& module) {
    std::vector<std::string> names;
    for (const auto& tracker : module.Trackers()) names.push_back(tracker->Name());
    return names;
}

TEST_F(ModuleStartup, StartsInOrderWithoutBlockingFramesOnTheAdvertisingIdentifier) {
    // The trackers are listed in the reverse of the order expected below, so that order cannot
    // come from the settings; it has to follow from the trackers, as with the ExecutionOrder of 5
    // that ProbeTracker returns.
    UseSettings(SettingsJson(R"(["ProbeTracker", "UserConsentTracker", "AnalyticsModuleTracker"])"));
    HeldAdvertisingId advertisingId;
    ModuleRun run;
    engine::Task<> started = run.Start();

    // Holds right after the call, before any frame has run: Initialize gets as far as creating the
    // module and reading its trackers without waiting.
    ASSERT_NE(AnalyticsModule::Instance(), nullptr);
    AnalyticsModule& module = run.Module();
    EXPECT_EQ(module.Owner().Name(), "__AnalyticsModule__");
    EXPECT_TRUE(module.Owner().IsAppWide());
    EXPECT_TRUE(Logged(LogLevel::Info, "Pending events? 0\nhave install parameters been received? False"));
    EXPECT_TRUE(Logged(LogLevel::Info, "Getting Trackers"));
    EXPECT_EQ(TrackerNames(module),
              (std::vector<std::string>{"AnalyticsModuleTracker", "UserConsentTracker", "ProbeTracker"}));

    // Frames go on while the identifier is outstanding; nothing has started yet.
    run.Frames(30);
    EXPECT_TRUE(advertisingId.Requested());
    EXPECT_FALSE(started.IsCompleted());
    EXPECT_FALSE(AnalyticsModule::IsInitialized());
    EXPECT_TRUE(amplitude.calls.empty());
    EXPECT_FALSE(clients.adjust.config.has_value());

    advertisingId.Answer("ad-id-1");
    run.Frames(1);
    EXPECT_TRUE(AnalyticsModule::IsInitialized());
    EXPECT_EQ(run.Probe().initializeCalls, 1);
    EXPECT_EQ(run.Sessions().UserData().idfa_gaid, "ad-id-1");
    // The order matters here: both switches are set before Init is called.
    EXPECT_EQ(clients.facebook.calls, (std::vector<std::string>{"AdvertiserID on", "AutoLog on", "Init"}));
    ASSERT_TRUE(clients.adjust.config.has_value());
    // The first session's events wait in the store for the attribution.
    EXPECT_TRUE(run.Sessions().HasOpenSession());
    // These are LAUNCH_FIRST_TIME and LAUNCH_SESSION_STARTED. They stay queued because neither a
    // stored nor a reported attribution exists in this test.
    EXPECT_EQ(module.PendingEventCount(), 2u);
    EXPECT_TRUE(amplitude.events.empty());
    EXPECT_FALSE(started.IsCompleted());
    EXPECT_FALSE(module.Enabled());

    // The wait ends at its limit; then the pump runs and the start-up is over.
    run.Seconds(6.0);
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    EXPECT_EQ(module.PendingEventCount(), 0u);
    EXPECT_EQ(amplitude.events.size(), 2u);
    EXPECT_FALSE(module.Enabled()) << "the pump switches itself off once the queue is empty";
}

TEST_F(ModuleStartup, AmplitudeStartsWithTheSettingsAndNoUserIdByDefault) {
    ModuleRun run;
    run.Start();
    run.Frames(2);
    ASSERT_TRUE(AnalyticsModule::IsInitialized());
    EXPECT_EQ(amplitude.calls.at(0), "SetLogging off");
    EXPECT_EQ(amplitude.calls.at(1), "Init key");
    // The recording client would list a SetUserId call too, so finding the options directly after
    // Init shows that no user id was set in between.
    EXPECT_EQ(amplitude.calls.at(2), "SetTrackingOptions");
    ASSERT_TRUE(AnalyticsModule::Settings());
    EXPECT_EQ(AnalyticsModule::Settings()->amplitudeApiKey, "key");
    // The desktop identifier request has no identifier: the all-zero one is handed over.
    EXPECT_EQ(run.Sessions().UserData().idfa_gaid, "00000000-0000-0000-0000-000000000000");
}

TEST_F(ModuleStartup, FailuresEndTheStartUpAndAreLoggedAsExceptions) {
    struct Case {
        const char* name;
        // Without a value the override makes the resource count as missing, which differs from
        // settings that exist but have unusable contents.
        std::optional<std::string> settings;
        const char* reason;
    };
    const Case cases[] = {
        {"no settings resource", std::nullopt,
         "The analytics settings \"Analytics/Settings\" could not be loaded."},
        {"no session tracker", SettingsJson(R"(["UserConsentTracker", "ProbeTracker"])"),
         "The analytics settings list no AnalyticsModuleTracker among their trackers."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(c.settings);
        // The log lives for the whole test, so without this a message from the first case could
        // satisfy the checks of the second.
        log.Clear();
        ModuleRun run;
        engine::Task<> started = run.Start();
        run.Frames(2);

        EXPECT_TRUE(started.IsCompletedSuccessfully()) << "Initialize never fails itself";
        // Asked of the log directly, since Logged would put the analytics prefix in front and this
        // message carries none.
        EXPECT_TRUE(log.Has(LogLevel::Exception, c.reason));
        EXPECT_FALSE(AnalyticsModule::IsInitialized());
        EXPECT_TRUE(amplitude.calls.empty());

        // Nothing listens: pause and quit do nothing, user data is empty with its message.
        engine::AppLifecycle::NotifyPaused(true);
        engine::AppLifecycle::NotifyQuitting();
        EXPECT_TRUE(amplitude.calls.empty());
        EXPECT_TRUE(AnalyticsModule::GetAllUserData().empty());
        EXPECT_TRUE(log.Has(LogLevel::Error, "Analytics Module needs to be initialized!"));
    }
}

TEST_F(ModuleStartup, AStartUpThatFailsAfterAttachingStopsListeningToTheTrackers) {
    // The consent module cannot be set up, so the advertising identifier is out of reach.
    const engine::Resources::ScopedOverride noConsentSettings(
        UserConsent::UserConsentSettings::ResourcePath(), std::nullopt);
    ModuleRun run;
    run.Start();
    run.Frames(2);
    EXPECT_TRUE(log.HasFragment("The user consent settings"));
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);

    run.Probe().Raise("AFTER_FAILURE");
    // Both counters stay at zero: the event is neither held for a later session nor queued, as it
    // would be in a start-up that is still going on or has succeeded.
    EXPECT_EQ(run.Module().EventsBeforeSessionCount(), 0u);
    EXPECT_EQ(run.Module().PendingEventCount(), 0u);
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "Event \"AFTER_FAILURE\" was dropped: the analytics module is not listening yet."));
}

TEST_F(ModuleStartup, ASecondInitializeIsRefusedWhileStartingAndOnceStarted) {
    HeldAdvertisingId advertisingId;
    ModuleRun run;
    run.Start();
    AnalyticsModule* first = AnalyticsModule::Instance();

    // The identifier is still outstanding, so the first task is unfinished, while the refused call
    // returns a task that is already complete.
    engine::Task<> whileStarting = run.Start();
    EXPECT_TRUE(whileStarting.IsCompletedSuccessfully());
    EXPECT_TRUE(Logged(LogLevel::Error, "Analytics Module was already initialized!"));
    EXPECT_EQ(AnalyticsModule::Instance(), first);
    EXPECT_EQ(run.GetScene().FindAll<AnalyticsModule>().size(), 1u);

    advertisingId.Answer("ad-id");
    // Goes past the 5 s limit of the wait, so the next call meets a module whose start-up is over.
    run.Seconds(6.0);
    // The same message was logged by the earlier refusal and must be written anew to be found.
    log.Clear();
    run.Start();
    EXPECT_TRUE(Logged(LogLevel::Error, "Analytics Module was already initialized!"));
    EXPECT_EQ(run.GetScene().FindAll<AnalyticsModule>().size(), 1u);
    // Each event reached Amplitude once.
    EXPECT_EQ(amplitude.events.size(), 2u);
}

TEST_F(ModuleStartup, WithoutAHostSceneTheStartUpFailsWithTheReason) {
    ModuleRun run;
    // Has to follow the construction of the run, whose constructor sets its own scene as the host.
    AnalyticsModule::SetScene(nullptr);
    engine::Task<> started = run.Start();
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    EXPECT_TRUE(log.HasFragment("AnalyticsModule::SetScene"));
    EXPECT_EQ(AnalyticsModule::Instance(), nullptr);
}

TEST_F(ModuleStartup, AModuleDestroyedDuringItsStartUpCancelsIt) {
    HeldAdvertisingId advertisingId;
    engine::Task<> started;
    {
        ModuleRun run;
        started = run.Start();
        run.Frames(2);
        // The start-up is waiting for the identifier at this point, so destroying the owner takes
        // the module away in the middle of it.
        run.GetScene().Destroy(run.Module().Owner());
        run.Frames(1);
        EXPECT_EQ(AnalyticsModule::Instance(), nullptr);
        // The callback kept by advertisingId outlives the module. Calling it now must neither fail
        // nor bring the cancelled start-up back to life.
        advertisingId.Answer("late");
        run.Frames(2);
        EXPECT_TRUE(started.IsCompletedSuccessfully());
        EXPECT_TRUE(Logged(LogLevel::Warning, "Initialization Canceled!"));
        EXPECT_FALSE(AnalyticsModule::IsInitialized());
    }
    // A new run may start the module again.
    ModuleRun next;
    next.Start();
    next.Frames(2);
    EXPECT_TRUE(AnalyticsModule::IsInitialized());
}

TEST_F(ModuleStartup, UserDataCombinesEveryTrackerAndTheAttribution) {
    ModuleRun run;
    run.Start();
    run.Frames(2);
    ReportAttribution("Network A");
    run.Frames(2);

    const ParameterMap& all = AnalyticsModule::GetAllUserData();
    // A caller that keeps the reference sees the contents of the latest call and has to copy the
    // map to preserve an earlier state.
    EXPECT_EQ(&all, &AnalyticsModule::GetAllUserData()) << "one map, reused";
    EXPECT_EQ(all.at("session"), ParameterValue(std::int32_t{1}));
    EXPECT_EQ(all.at("probe_stage"), ParameterValue(std::string("first")));
    EXPECT_TRUE(all.contains("ads_personalized"));
    EXPECT_EQ(all.at("adjust_network_act"), ParameterValue(std::string("Network A")));

    EXPECT_EQ(AnalyticsModule::GetUserData("probe_stage"), ParameterValue(std::string("first")));
    // An unknown key is no error: the result is empty and the miss is logged as information only.
    EXPECT_EQ(AnalyticsModule::GetUserData("no_such_key"), std::nullopt);
    EXPECT_TRUE(Logged(LogLevel::Info, "Not found value for key: no_such_key"));
}

// The settings own their trackers and the session tracker reads the settings: the run must still
// free both, the settings when the module goes and the trackers when the registry forgets them.
TEST_F(ModuleStartup, TheSettingsAndTrackersAreFreedWhenTheRunIsOverAndTheRegistryForgetsThem) {
    // Weak pointers watch the objects without owning them; a shared_ptr here would itself keep
    // them alive and expired() could not turn true.
    std::weak_ptr<const AnalyticsModuleSettings> settings;
    std::weak_ptr<AScriptableTracker> sessions;
    std::weak_ptr<AScriptableTracker> probe;
    {
        ModuleRun run;
        run.Start();
        run.Frames(2);
        ASSERT_TRUE(AnalyticsModule::IsInitialized());
        settings = AnalyticsModule::Settings();
        sessions = TrackerRegistry::Get(AnalyticsModuleTracker::ASSET_NAME);
        probe = TrackerRegistry::Get(testing::ProbeTracker::ASSET_NAME);
        // Shows that the settings are alive during the run, so that expired() below means they
        // were freed and not that the pointer was empty from the beginning.
        ASSERT_FALSE(settings.expired());
    }
    EXPECT_TRUE(settings.expired()) << "nothing may keep the settings of a finished run alive";
    EXPECT_FALSE(sessions.expired()) << "the registry keeps the trackers for the rest of the app run";
    // Drops the registry's own references. Both trackers expire only if neither the finished
    // module nor the settings left another owner behind.
    TrackerRegistry::ForgetInstances();
    EXPECT_TRUE(sessions.expired());
    EXPECT_TRUE(probe.expired());
}
}  // namespace
}  // namespace MirelModules::Analytics
