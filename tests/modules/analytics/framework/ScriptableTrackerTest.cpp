/*
 * Checks what a tracker does with events and revenue, and how it holds its user data. Trackers
 * raise class-wide events, OnEventTracked and OnRevenueTracked, so a listener hears all trackers
 * and leaves when its Subscription is destroyed. EventListener records what arrives,
 * ReportingTracker opens the tracking methods to the tests, and CounterTracker loads a stored
 * record through its PrefsKey. Because the listener lists are shared by the whole process, a
 * subscription left alive by one test would disturb the listener count and the dropped-event check
 * in others.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/AScriptableTrackerOf.h"

namespace MirelModules::Analytics {
namespace {

struct SeenEvent {
    std::string name;
    std::optional<ParameterMap> data;  // nullopt: the event had no parameters
    // Kept for comparing identity only, as the map it points to may be gone by the time a test
    // looks; data holds a copy taken during the call.
    const ParameterMap* address;
    ETrackingEndpoint endPoint;
};

// Records what the trackers raise, as the analytics module would listen.
class EventListener {
public:
    // The callbacks capture this, so a listener has to stay where it was built.
    EventListener()
        : m_events(AScriptableTracker::OnEventTracked().Add(
              [this](const std::string& name, const ParameterMap* data, ETrackingEndpoint endPoint) {
                  seen.push_back(
                      {name, data ? std::optional<ParameterMap>(*data) : std::nullopt, data, endPoint});
              })),
          m_revenue(AScriptableTracker::OnRevenueTracked().Add(
              [this](const std::string& itemId, std::int32_t quantity, float price) {
                  revenue.push_back(itemId + "/" + std::to_string(quantity) + "/" + ParameterText(price));
              })) {}

    std::vector<SeenEvent> seen;
    std::vector<std::string> revenue;

private:
    // Both subscriptions are declared after the two vectors so that they are destroyed first: no
    // callback can then reach a vector that is already gone.
    engine::Subscription m_events;
    engine::Subscription m_revenue;
};

class ReportingTracker final : public NoUserDataScriptableTracker {
public:
    using AScriptableTracker::TrackEvent;
    using AScriptableTracker::TrackProgressionEvent;
    using AScriptableTracker::TrackRevenue;
};

struct CounterRecord final : AUserData {
    std::int32_t counter = 0;
    void InitializeUserData() override {}
    bool IsValid() const override { return true; }
    void Populate(ParameterMap& dictionary) const override { dictionary["counter"] = counter; }
    void VisitFields(FieldVisitor& fields) override {
        AUserData::VisitFields(fields);
        fields.Field("counter", counter);
    }
};

class CounterTracker final : public AScriptableTrackerOf<CounterRecord> {
public:
    std::string PrefsKey() const override { return "Counter_Key"; }
    void Initialize() override {}
};

TEST(ScriptableTracker, TrackEventHandsTheValuesOnUnchanged) {
    EventListener listener;
    ReportingTracker tracker;
    tracker.EventData()["level"] = 3;
    tracker.EventData()["name"] = "castle";
    tracker.TrackEvent("LEVEL_DONE", tracker.EventData(), ETrackingEndpoint::FIREBASE);
    tracker.TrackEvent("NO_DATA", nullptr, static_cast<ETrackingEndpoint>(1));

    ASSERT_EQ(listener.seen.size(), 2u);
    EXPECT_EQ(listener.seen[0].name, "LEVEL_DONE");
    EXPECT_EQ(listener.seen[0].address, &tracker.EventData());
    EXPECT_EQ(listener.seen[0].data, (ParameterMap{{"level", 3}, {"name", std::string("castle")}}));
    EXPECT_EQ(listener.seen[0].endPoint, ETrackingEndpoint::FIREBASE);
    EXPECT_EQ(listener.seen[1].name, "NO_DATA");
    EXPECT_FALSE(listener.seen[1].data.has_value());
    EXPECT_EQ(static_cast<int>(listener.seen[1].endPoint), 1);
}

TEST(ScriptableTracker, ProgressionEventsAreAdjustEventsNamedAfterTheValue) {
    struct Case {
        EProgressionEvent value;
        const char* name;
    };
    // The last value has no enumerator, so its name falls back to the number in decimal, "3100".
    const Case cases[] = {
        {EProgressionEvent::D3PROGRESSION_TOP_5, "D3PROGRESSION_TOP_5"},
        {EProgressionEvent::D3PROGRESSION_TOP_20, "D3PROGRESSION_TOP_20"},
        {EProgressionEvent::D3PROGRESSION_TOP_50, "D3PROGRESSION_TOP_50"},
        {static_cast<EProgressionEvent>(3100), "3100"},
    };
    EventListener listener;
    ReportingTracker tracker;
    const ParameterMap callback{{"day", 2}};
    for (const auto& c : cases) tracker.TrackProgressionEvent(c.value, callback);
    ASSERT_EQ(listener.seen.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(listener.seen[i].name, cases[i].name);
        EXPECT_EQ(listener.seen[i].endPoint, ETrackingEndpoint::ADJUST);
        EXPECT_EQ(listener.seen[i].address, &callback);
    }
}

TEST(ScriptableTracker, RevenueIsHandedOnUnchanged) {
    EventListener listener;
    ReportingTracker tracker;
    tracker.TrackRevenue("gold_pack", 2, 4.99f);
    EXPECT_EQ(listener.revenue, std::vector<std::string>{"gold_pack/2/4.99"});
}

TEST(ScriptableTracker, ListenersAreClassWideAndLeaveWhenTheirSubscriptionEnds) {
    ReportingTracker first;
    ReportingTracker second;
    std::vector<std::string> names;
    {
        // The returned subscription is the registration: when the block ends it is destroyed, and
        // the later event "C" finds no listener, is dropped and logged as a warning.
        auto subscription =
            AScriptableTracker::OnEventTracked().Add([&names](const std::string& name, const ParameterMap*,
                                                              ETrackingEndpoint) { names.push_back(name); });
        first.TrackEvent("A", nullptr, ETrackingEndpoint::AMPLITUDE);
        second.TrackEvent("B", nullptr, ETrackingEndpoint::AMPLITUDE);
    }
    engine::LogCapture log;
    first.TrackEvent("C", nullptr, ETrackingEndpoint::AMPLITUDE);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, std::string(AnalyticsDebug::PREFIX) +
                                                       "Event \"C\" was dropped: the analytics module is not "
                                                       "listening yet."));
}

TEST(ScriptableTracker, UserDataIsLoadedOnceAndHeldForTheRun) {
    // Stands before the tracker so that the record is loaded from, and saved to, the memory store
    // instead of real preferences.
    engine::ScopedMemoryPreferences prefs;
    prefs.Store().SetString("Counter_Key", R"({"prefsKey":"Counter_Key","counter":5})");
    CounterTracker tracker;
    CounterRecord& record = tracker.UserData();
    EXPECT_EQ(record.counter, 5);
    EXPECT_EQ(&tracker.GetUserData(), &record);

    // The store is changed to 9 behind the tracker's back while the record in memory goes to 6.
    // Save then writes the value in memory, so 6 replaces the 9, which was never read.
    prefs.Store().SetString("Counter_Key", R"({"prefsKey":"Counter_Key","counter":9})");
    record.counter = 6;
    EXPECT_EQ(tracker.UserData().counter, 6);  // the store is not read again
    tracker.UserData().Save();
    EXPECT_EQ(prefs.Store().GetString("Counter_Key"), R"({"prefsKey":"Counter_Key","counter":6})");
}

TEST(ScriptableTracker, DefaultsOfTheTrackerSurface) {
    engine::ScopedMemoryPreferences prefs;
    ReportingTracker tracker;
    EXPECT_EQ(tracker.ExecutionOrder(), 0);
    EXPECT_FALSE(tracker.InterruptionToken().isActive);
    EXPECT_EQ(tracker.PrefsKey(), "NO_USER_DATA");
    ParameterMap data{{"kept", true}};
    // The base hooks are callable and add nothing by default; the map must come out with its
    // single entry intact.
    tracker.OnBeforeTrackEvent("E");
    tracker.PopulateExtraEventData("E", data);
    tracker.OnAppPauseChanged(true);
    tracker.Initialize();
    EXPECT_EQ(data, (ParameterMap{{"kept", true}}));
    EXPECT_EQ(tracker.GetUserData().ToJson(), R"({"prefsKey":"NO_USER_DATA"})");
}

TEST(ScriptableTracker, ListenersMayComeAndGoOnOtherThreadsWhileEventsAreRaised) {
    ReportingTracker tracker;
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    // Holds one listener throughout, so no event is dropped and each of the 2000 calls must be
    // counted once, whatever the other thread adds or removes.
    auto keeper = AScriptableTracker::OnEventTracked().Add(
        [&calls](const std::string&, const ParameterMap*, ETrackingEndpoint) { ++calls; });
    std::thread churn([&stop] {
        while (!stop) {
            // Each pass adds a listener and removes it at the closing brace, changing the listener
            // list while the main thread is raising events.
            auto passing = AScriptableTracker::OnEventTracked().Add(
                [](const std::string&, const ParameterMap*, ETrackingEndpoint) {});
        }
    });
    for (int i = 0; i < 2000; ++i) tracker.TrackEvent("E", nullptr, ETrackingEndpoint::AMPLITUDE);
    stop = true;
    // The join has to come before the count: by then the last passing listener has gone, leaving
    // keeper alone. If stop were not set first, the join would never return.
    churn.join();
    EXPECT_EQ(calls, 2000);
    EXPECT_EQ(AScriptableTracker::OnEventTracked().Count(), 1u);
}

}  // namespace
}  // namespace MirelModules::Analytics
