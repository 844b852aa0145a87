// What the consent module tells analytics: the player's opt-out, and the consent popups' events
// raised before analytics started.
#include <gtest/gtest.h>

#include <algorithm>

#include "ModuleTestSupport.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

namespace MirelModules::Analytics {
namespace {

using testing::ModuleRun;
using Names = std::vector<std::string>;

// Checks how the player's consent choice and the consent popups act on the analytics module. Each
// test starts a ModuleRun, raises events through trackers, steps frames and reads what the fake
// service clients recorded. Events wait in a persisted queue until the attribution is known, so
// the tests either leave it out to keep events pending or supply it so that waiting cannot explain
// an empty result. The preferences and the recorded Amplitude calls belong to the fixture and
// outlast a single run.
class ConsentToAnalytics : public testing::ModuleEnvironment {};

TEST_F(ConsentToAnalytics, AnOptOutDropsWhatIsQueuedAndTracksNothingAfter) {
    ModuleRun run;
    run.Start();
    run.Frames(2);
    run.Probe().Raise("BEFORE_OPT_OUT");
    ASSERT_GT(run.Module().PendingEventCount(), 0u) << "held for the attribution";

    UserConsent::UserConsentModule::SetAnalyticsOptOut(true);
    EXPECT_TRUE(AnalyticsModule::IsOptedOut());
    EXPECT_EQ(run.Module().PendingEventCount(), 0u);
    // The key stays in the store with an empty list; a deleted key would return the empty default
    // and fail here.
    EXPECT_EQ(prefs.Store().GetString(TrackEventCacheDataQueue::PREFS_KEY, ""), R"({"m_data":[]})")
        << "the stored queue is dropped too";
    EXPECT_EQ(std::count(amplitude.calls.begin(), amplitude.calls.end(), "DropPendingEvents"), 1)
        << "and the client's own outbox";

    run.Probe().Raise("AFTER_OPT_OUT");
    run.Probe().Revenue("gems", 1, 0.99f);
    // The attribution ends the wait that held BEFORE_OPT_OUT, so after 200 frames only the opt-out
    // can explain why nothing was sent.
    ReportAttribution();
    run.Frames(200);
    EXPECT_EQ(run.Module().PendingEventCount(), 0u);
    EXPECT_TRUE(amplitude.events.empty());
    EXPECT_TRUE(clients.firebase.events.empty());
    EXPECT_TRUE(clients.adjust.events.empty());

    // Opted in again, events flow as before.
    UserConsent::UserConsentModule::SetAnalyticsOptOut(false);
    run.Probe().Raise("AFTER_OPT_IN");
    run.Frames(200);
    // The exact list also shows that events raised during the opt-out were discarded, not kept for
    // later.
    EXPECT_EQ(amplitude.Names(), (Names{"AFTER_OPT_IN"}));
}

TEST_F(ConsentToAnalytics, AStoredOptOutHoldsAtTheNextStartAndDropsTheStoredQueue) {
    {
        // The inner scope destroys the first run before the opt-out is written, so the second run
        // can learn of it only from the store.
        ModuleRun first;
        first.Start();
        first.Frames(2);
        first.Probe().Raise("QUEUED");
        ASSERT_GT(first.Module().PendingEventCount(), 0u);
        engine::AppLifecycle::NotifyQuitting();
    }
    // The opt-out is stored while analytics does not run.
    prefs.Store().SetInt(UserConsent::UserConsentModule::ANALYTICS_OPT_OUT_KEY, 1);
    // With the attribution already stored, the second run has no reason to hold events back.
    StoreReceivedAttribution();
    ModuleRun second;
    second.Start();
    second.Frames(200);
    EXPECT_TRUE(AnalyticsModule::IsOptedOut());
    EXPECT_EQ(second.Module().PendingEventCount(), 0u);
    EXPECT_TRUE(amplitude.events.empty()) << "neither the old queue nor the new session is sent";
    // The search for the drop begins at the first Init call, so an earlier drop does not count. If
    // no Init was recorded, it begins at the end and the check fails.
    const auto init = std::find_if(amplitude.calls.begin(), amplitude.calls.end(),
                                   [](const std::string& call) { return call.rfind("Init ", 0) == 0; });
    EXPECT_NE(std::find(init, amplitude.calls.end(), "DropPendingEvents"), amplitude.calls.end())
        << "the outbox the client read as it started is dropped too";
}

TEST_F(ConsentToAnalytics, ConsentEventsRaisedBeforeAnalyticsStartsAreSentOnceItDoes) {
    StoreReceivedAttribution();
    ModuleRun run;
    // The popups come first, as in a game that asks before anything else.
    auto consentTracker = std::static_pointer_cast<UserConsent::UserConsentTracker>(
        TrackerRegistry::Get(UserConsent::UserConsentTracker::ASSET_NAME));
    consentTracker->OnPopupShown("consent");
    consentTracker->OnPopupButtonPressed("consent", "accept");
    EXPECT_FALSE(log.HasFragment("the analytics module is not listening yet"));
    // Before Start the tracker itself holds both events; the count must return to 0 once the
    // module listens.
    EXPECT_EQ(consentTracker->HeldEventCount(), 2u);

    run.Start();
    run.Frames(200);
    EXPECT_EQ(consentTracker->HeldEventCount(), 0u);
    const Names names = amplitude.Names();
    ASSERT_EQ(std::count(names.begin(), names.end(), "POPUP_SCREEN_SHOWN"), 1)
        << ::testing::PrintToString(names);
    // Also guarantees that the find below succeeds, so clicked can be used as an index.
    ASSERT_EQ(std::count(names.begin(), names.end(), "POPUP_SCREEN_CLICKED"), 1);
    const auto clicked = std::find(names.begin(), names.end(), "POPUP_SCREEN_CLICKED");
    EXPECT_LT(std::find(names.begin(), names.end(), "POPUP_SCREEN_SHOWN"), clicked);
    // Names() follows the order of events, so a position in one is valid in the other.
    const testing::SentEvent& event = amplitude.events[static_cast<std::size_t>(clicked - names.begin())];
    ASSERT_TRUE(event.eventData.has_value());
    EXPECT_EQ(ParameterText(event.eventData->at("button")), "accept");
}

}  // namespace
}  // namespace MirelModules::Analytics
