#include <gtest/gtest.h>

#include "ForwardingStore.h"
#include "ModuleTestSupport.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

namespace MirelModules::Analytics {
namespace {

using engine::LogLevel;
using testing::HeldAdvertisingId;
using testing::ModuleRun;
using testing::PropertyText;
using testing::SettingsJson;

class ModuleDispatch : public testing::ModuleEnvironment {};

using Names = std::vector<std::string>;

TEST_F(ModuleDispatch, EventsWithoutAnOpenSessionAreHeldAndFollowTheNextOneInOrder) {
    // With the attribution already stored, the events released later go straight to Amplitude
    // instead of into the queue.
    StoreReceivedAttribution();
    HeldAdvertisingId advertisingId;
    ModuleRun run;
    run.Start();
    // A new user: no session is open until the start-up gets past the identifier.
    run.Probe().Raise("EARLY_ONE", ETrackingEndpoint::AMPLITUDE, ParameterMap{{"n", std::int32_t{1}}});
    run.Probe().Raise("EARLY_TWO");
    EXPECT_EQ(run.Module().EventsBeforeSessionCount(), 2u);
    EXPECT_TRUE(amplitude.events.empty());

    advertisingId.Answer("ad-id");
    run.Frames(1);
    // The held events go out right behind LAUNCH_FIRST_TIME here, but behind
    // LAUNCH_SESSION_STARTED at the resume below; in both places they keep the order in which they
    // were raised.
    EXPECT_EQ(amplitude.Names(),
              (Names{"LAUNCH_FIRST_TIME", "EARLY_ONE", "EARLY_TWO", "LAUNCH_SESSION_STARTED"}));
    EXPECT_EQ(run.Module().EventsBeforeSessionCount(), 0u);
    // The number is still an int32, because an event that was only held never takes the text form
    // that queued values come back in.
    EXPECT_EQ(amplitude.events[1].eventData, (ParameterMap{{"n", std::int32_t{1}}}));
    // Held events get the user properties of the moment they are sent.
    EXPECT_EQ(PropertyText(amplitude.events[1], "session"), "1");

    // After the quit no session is open again; the resume opens one and releases the held event.
    engine::AppLifecycle::NotifyQuitting();
    run.Probe().Raise("AFTER_QUIT");
    EXPECT_EQ(run.Module().EventsBeforeSessionCount(), 1u);
    // No time passes between the two calls, so it is the lack of an open session, not the length
    // of the pause, that makes the resume start one.
    run.Module().OnApplicationPause(true);
    run.Module().OnApplicationPause(false);
    const Names all = amplitude.Names();
    // Guards the iterator arithmetic below, which needs at least three elements.
    ASSERT_GE(all.size(), 3u);
    const Names tail(all.end() - 3, all.end());
    EXPECT_EQ(tail, (Names{"LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED", "AFTER_QUIT"}));
}

TEST_F(ModuleDispatch, ASessionLeftOpenByAnEarlierRunCountsAsOpen) {
    StoreReceivedAttribution();
    {
        ModuleRun crashed;
        crashed.Start();
        crashed.Frames(2);
    }  // no quit: the session stays open in the store
    // Keeps this run from getting as far as opening a session of its own, so the only open one is
    // that of the crashed run, read back from the store.
    HeldAdvertisingId advertisingId;
    ModuleRun run;
    run.Start();
    run.Probe().Raise("WHILE_STARTING");
    EXPECT_EQ(run.Module().EventsBeforeSessionCount(), 0u);
    EXPECT_EQ(amplitude.Names().back(), "WHILE_STARTING");
}

TEST_F(ModuleDispatch, QueuedEventsSurviveARestartAndAreSentOnePerFrameAfterTheWait) {
    {
        ModuleRun first;
        first.Start();
        first.Frames(2);
        first.Probe().Raise("FIRST_RUN_EVENT", ETrackingEndpoint::AMPLITUDE, ParameterMap{{"score", 12.5f}});
        engine::AppLifecycle::NotifyQuitting();
        // The four are LAUNCH_FIRST_TIME, LAUNCH_SESSION_STARTED, FIRST_RUN_EVENT and the
        // LAUNCH_SESSION_COMPLETED raised by the quit.
        EXPECT_EQ(first.Module().PendingEventCount(), 4u);
        EXPECT_TRUE(amplitude.events.empty()) << "nothing may be sent before the attribution";
    }

    ModuleRun second(std::chrono::system_clock::now() + std::chrono::hours(1));
    // Set before the start, so that events raised by this run can be told from those of the first
    // one, which were queued with the stage "first".
    second.Probe().UserData().stage = "second";
    second.Start();
    second.Frames(2);
    EXPECT_EQ(second.Module().PendingEventCount(), 5u);
    // The count is logged before this run opens its session, hence 4 here although the start event
    // has made it 5 by now.
    EXPECT_TRUE(Logged(LogLevel::Info, "Pending events? 4\nhave install parameters been received? False"));

    ReportAttribution("Network B");
    // Until the wait notices the attribution (it looks once a second) nothing is sent; from then on
    // exactly one queued event per frame.
    std::vector<std::size_t> sentPerFrame;
    std::size_t before = 0;
    // 120 frames are 2 s, enough for one look of the wait, at most a second away, and the seven
    // frames that empty the queue.
    for (int frame = 0; frame < 120 && second.Module().PendingEventCount() > 0; ++frame) {
        second.Frames(1);
        sentPerFrame.push_back(amplitude.events.size() - before);
        before = amplitude.events.size();
    }
    ASSERT_EQ(second.Module().PendingEventCount(), 0u);
    // Drops the frames spent waiting. If no frame had sent exactly one event, the whole list would
    // go and the comparison would fail.
    sentPerFrame.erase(sentPerFrame.begin(), std::find(sentPerFrame.begin(), sentPerFrame.end(), 1u));
    // Seven queued: five raised before the attribution, its two INSTALL_PARAMETERS_RECEIVED
    // events (Amplitude and Adjust); six of them are Amplitude events.
    EXPECT_EQ(sentPerFrame, (std::vector<std::size_t>{1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(amplitude.Names(),
              (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED", "FIRST_RUN_EVENT",
                     "LAUNCH_SESSION_COMPLETED", "LAUNCH_SESSION_STARTED", "INSTALL_PARAMETERS_RECEIVED"}));
    ASSERT_EQ(clients.adjust.events.size(), 1u);
    EXPECT_EQ(clients.adjust.events[0].eventToken, "INSTALL_PARAMETERS_RECEIVED");

    const auto& firstRunEvent = amplitude.events[2];
    EXPECT_EQ(firstRunEvent.eventData, (ParameterMap{{"score", std::string("12.5")}}))
        << "queued values come back as text";
    // The trackers' properties are stored with the event when it is raised, so the stage is still
    // that of the first run although the second one sends it.
    EXPECT_EQ(PropertyText(firstRunEvent, "probe_stage"), "first");
    EXPECT_EQ(PropertyText(firstRunEvent, "session"), "1");
    // The attribution joins when the event is sent, not when it was raised.
    EXPECT_EQ(PropertyText(firstRunEvent, "adjust_network_act"), "Network B");
    const auto& secondStart = amplitude.events[4];
    EXPECT_EQ(PropertyText(secondStart, "probe_stage"), "second");
    EXPECT_EQ(PropertyText(secondStart, "session"), "2");
    // Seven were queued, and the first is taken out before the line is written: 7 - 1 = 6.
    EXPECT_TRUE(Logged(LogLevel::Info, "Track Pending Event: LAUNCH_FIRST_TIME :: Remaining: 6"));
}

TEST_F(ModuleDispatch, AnEventRaisedWhileOlderOnesAreQueuedJoinsTheQueue) {
    ModuleRun run;
    run.Start();
    run.Frames(2);
    ReportAttribution();
    // Stops at the first event sent. The start-up queued two and a frame sends one, so at least
    // one is still pending.
    ASSERT_TRUE(run.FramesUntil([&] { return !amplitude.events.empty(); }));
    const std::size_t pending = run.Module().PendingEventCount();
    ASSERT_GT(pending, 0u);

    run.Probe().Raise("WHILE_DRAINING");
    // The attribution is there by now, yet sending at once would let this event overtake the older
    // ones.
    EXPECT_EQ(run.Module().PendingEventCount(), pending + 1);
    ASSERT_TRUE(run.FramesUntil([&] { return run.Module().PendingEventCount() == 0; }));
    EXPECT_EQ(amplitude.Names().back(), "WHILE_DRAINING");

    // Once the queue is empty, events go out at once.
    run.Probe().Raise("STEADY");
    EXPECT_EQ(amplitude.Names().back(), "STEADY");
    EXPECT_EQ(run.Module().PendingEventCount(), 0u);
}

// Counts the writes of the persisted queue.
class QueueWriteCounter final : public testing::ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    void SetString(std::string_view key, std::string_view value) override {
        if (key == TrackEventCacheDataQueue::PREFS_KEY) ++writes;
        ForwardingStore::SetString(key, value);
    }

    int writes = 0;
};

TEST_F(ModuleDispatch, ADrainingBacklogIsWrittenOnceAFrameAtMostAndStaysStored) {
    StoreReceivedAttribution();
    {
        TrackEventCacheDataQueue backlog;
        for (int i = 0; i < 40; ++i)
            backlog.Enqueue("BACKLOG_" + std::to_string(i), nullptr, nullptr, ETrackingEndpoint::AMPLITUDE);
        backlog.Save();
    }
    QueueWriteCounter counter(prefs.Store());
    const testing::InstalledStore installed(counter, prefs.Store());
    ModuleRun run;
    run.Start();
    ASSERT_TRUE(run.FramesUntil([&] { return !amplitude.events.empty(); }));

    int mostWritesInAFrame = 0;
    for (int frame = 0; frame < 20; ++frame) {
        // Three events a frame join the backlog, as a busy game raises them.
        for (int raised = 0; raised < 3; ++raised)
            run.Probe().Raise("RAISED_" + std::to_string(frame) + "_" + std::to_string(raised));
        const int before = counter.writes;
        run.Frames(1);
        mostWritesInAFrame = std::max(mostWritesInAFrame, counter.writes - before);
    }
    EXPECT_EQ(mostWritesInAFrame, 1);

    // A restart finds every event not yet sent: the store holds them all, and at most the one
    // sent in the last frame besides (sent again, with its insert id, after a crash).
    const std::size_t pending = run.Module().PendingEventCount();
    TrackEventCacheDataQueue stored;
    ASSERT_TRUE(TrackEventCacheDataQueue::FromJson(
        prefs.Store().GetString(TrackEventCacheDataQueue::PREFS_KEY), stored));
    EXPECT_GE(stored.Count(), pending);
    EXPECT_LE(stored.Count(), pending + 1);
    // What is raised after the last frame, the quit's own events included, is written at quit
    // without waiting for a frame.
    run.Probe().Raise("JUST_BEFORE_QUIT");
    engine::AppLifecycle::NotifyQuitting();
    ASSERT_TRUE(TrackEventCacheDataQueue::FromJson(
        prefs.Store().GetString(TrackEventCacheDataQueue::PREFS_KEY), stored));
    EXPECT_EQ(stored.Count(), run.Module().PendingEventCount());
    EXPECT_GE(stored.Count(), pending + 2);
}

TEST_F(ModuleDispatch, EachEndpointReachesItsServiceAndOnlyAmplitudeGetsUserProperties) {
    StoreReceivedAttribution();
    ModuleRun run;
    run.Start();
    run.Frames(2);
    FirebaseAvailable();
    // Gives the answer of the dependency check time to take effect before an event for Firebase is
    // raised.
    run.Frames(2);
    ASSERT_EQ(run.Module().PendingEventCount(), 0u);
    const std::size_t amplitudeBefore = amplitude.events.size();
    const ParameterMap data{{"level", std::int32_t{3}}};

    run.Probe().Raise("TO_AMPLITUDE", ETrackingEndpoint::AMPLITUDE, data);
    run.Probe().Raise("TO_FIREBASE", ETrackingEndpoint::FIREBASE, data);
    run.Probe().Raise("TO_ADJUST", ETrackingEndpoint::ADJUST, data);
    // The value 1 leads to none of the three clients, but the event still passes through the
    // logging, which prints the endpoint as a bare number.
    run.Probe().Raise("TO_NOWHERE", static_cast<ETrackingEndpoint>(1), data);

    ASSERT_EQ(amplitude.events.size(), amplitudeBefore + 1);
    const auto& sent = amplitude.events.back();
    EXPECT_EQ(sent.name, "TO_AMPLITUDE");
    EXPECT_EQ(sent.eventData, data);
    EXPECT_EQ(PropertyText(sent, "probe_stage"), "first");
    EXPECT_EQ(PropertyText(sent, "user_consent_module_version"), "1.3.0");
    EXPECT_EQ(PropertyText(sent, "adjust_network_init"), "Stored");

    EXPECT_EQ(clients.firebase.Names(), (Names{"TO_FIREBASE"}));
    ASSERT_EQ(clients.adjust.events.size(), 1u);
    EXPECT_EQ(clients.adjust.events[0].eventToken, "TO_ADJUST");
    // Adjust receives its parameters as pairs of strings, so the int32 3 arrives as "3", while
    // Amplitude above gets the typed map.
    EXPECT_EQ(clients.adjust.events[0].callbackParameters,
              (std::vector<std::pair<std::string, std::string>>{{"level", "3"}}));

    EXPECT_TRUE(Logged(LogLevel::Info, "InternalTrackEvent [1]: TO_NOWHERE\nEventData:\nlevel: 3\n"));
    EXPECT_TRUE(Logged(
        LogLevel::Info,
        "TrackEvent [1]: TO_NOWHERE :: Install Parameters: Have been received? True :: Can be sent? True"));
}

// The user properties are kept from event to event where they stay the same: each event must still
// carry them as they are at its moment, with a new attribution, a changed record and a property a
// tracker no longer adds.
TEST_F(ModuleDispatch, EveryEventCarriesTheUserPropertiesOfItsMoment) {
    StoreReceivedAttribution();
    ModuleRun run;
    run.Start();
    run.Frames(2);
    ASSERT_EQ(run.Module().PendingEventCount(), 0u);

    run.Probe().Raise("ONE");
    ReportAttribution("Network B");
    run.Frames(2);
    run.Probe().UserData().stage = "second";
    // The short frames add up to well under a second, so with these 3 s the whole seconds of
    // time_spent_in_game come to 3.
    run.LongFrame(3.0);
    run.Probe().Raise("TWO");
    run.Probe().UserData().stage.clear();
    run.Probe().Raise("THREE");

    // The pointers are collected after the last Raise, because a further event could make the
    // vector reallocate and leave them dangling.
    std::vector<const testing::SentEvent*> sent;
    for (const auto& event : amplitude.events) {
        if (event.name == "ONE" || event.name == "TWO" || event.name == "THREE") sent.push_back(&event);
    }
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(PropertyText(*sent[0], "adjust_network_act"), "Stored");
    EXPECT_EQ(PropertyText(*sent[0], "media_source"), "Stored");
    EXPECT_EQ(PropertyText(*sent[0], "probe_stage"), "first");
    // The _init properties keep the first attribution, while the _act ones follow the latest.
    EXPECT_EQ(PropertyText(*sent[1], "adjust_network_init"), "Stored");
    EXPECT_EQ(PropertyText(*sent[1], "adjust_network_act"), "Network B");
    EXPECT_EQ(PropertyText(*sent[1], "adjust_trackerName_act"), "Network B::tracker");
    EXPECT_EQ(PropertyText(*sent[1], "probe_stage"), "second");
    EXPECT_EQ(sent[1]->userProperties.at("time_spent_in_game"), ParameterValue(std::int32_t{3}));
    EXPECT_FALSE(sent[2]->userProperties.contains("probe_stage"));
    EXPECT_EQ(sent[2]->userProperties.size(), sent[1]->userProperties.size() - 1);
    // Exactly what the trackers and the install parameters add now, nothing left from before.
    EXPECT_EQ(sent[2]->userProperties, AnalyticsModule::GetAllUserData());
}

TEST_F(ModuleDispatch, RevenueGoesToAmplitudeAtOnceEvenWhileEventsAreQueued) {
    ModuleRun run;
    run.Start();
    run.Frames(2);
    ASSERT_GT(run.Module().PendingEventCount(), 0u);
    run.Probe().Revenue("gems_pack", 2, 4.99f);
    // The price widens from float to double on its way to the client, so the expected text is
    // built from the same conversion.
    EXPECT_EQ(amplitude.calls.back(), "LogRevenue gems_pack 2 " + std::to_string(static_cast<double>(4.99f)));
    EXPECT_TRUE(Logged(LogLevel::Info, "TrackRevenue [gems_pack]:\nQuantity: 2\nPrice in USD: 4.99"));
    EXPECT_TRUE(clients.firebase.events.empty());
    EXPECT_TRUE(clients.adjust.events.empty());
}

}  // namespace
}  // namespace MirelModules::Analytics
