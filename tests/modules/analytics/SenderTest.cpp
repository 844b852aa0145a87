// The Amplitude sender against the local collector in-process: batching, the answers of the
// service and its faults, restarts, the outbox's limit and what a frame writes.
#include <gtest/gtest.h>

#include <set>

#include "ForwardingStore.h"
#include "SenderSupport.h"
#include "modules/analytics/AmplitudeOutbox.h"

namespace MirelModules::Analytics {
namespace {

using engine::FakeWebAnswer;
using engine::LogLevel;
using Names = std::vector<std::string>;

// Events get names that end in their number, so comparing the kept names checks the order as well
// as what is missing.
class Sender : public testing::SenderAgainstCollector {
public:
    // Senders made one after the other in a test share the preferences of the fixture, so a second
    // one stands for the app starting again with what the first one stored.
    std::unique_ptr<AmplitudeSender> Make(AmplitudeSenderOptions options = {}) {
        return std::make_unique<AmplitudeSender>(testing::kEndpoint, "test-key", options);
    }
    // The end is not included: 0 to 3 gives three names, ending in 0, 1 and 2.
    static Names Numbered(const std::string& prefix, int from, int to) {
        Names names;
        for (int i = from; i < to; ++i) names.push_back(prefix + std::to_string(i));
        return names;
    }
    void AddNumbered(AmplitudeSender& sender, const std::string& prefix, int from, int to) {
        for (const auto& name : Numbered(prefix, from, to)) sender.Add(Event(name));
    }
    // Every kept event once, by insert id.
    void ExpectEachOnce() const {
        // This finds duplicates only; a missing event shows in the comparison of names that goes
        // with it.
        std::set<std::string> ids;
        for (const auto& event : Kept())
            EXPECT_TRUE(ids.insert(event.at("insert_id")).second) << event.dump();
    }
};

TEST_F(Sender, BatchesGoWhenFullByCountOrBytesOrWhenTheOldestHasWaited) {
    AmplitudeSenderOptions options;
    options.maxBatchEvents = 10;
    auto sender = Make(options);

    // A short wait: nothing before the interval, then all in one batch.
    AddNumbered(*sender, "WAIT_", 0, 3);
    // The two steps stop 0.1 s before the interval and 0.1 s after it, so the one call must fall
    // between them.
    Seconds(options.flushIntervalSeconds - 0.1);
    EXPECT_EQ(m_calls, 0u);
    Seconds(0.2);
    EXPECT_EQ(m_calls, 1u);
    EXPECT_EQ(KeptNames(), Numbered("WAIT_", 0, 3));

    // Full by count: batches at once, the rest of what waited with them right after.
    AddNumbered(*sender, "COUNT_", 0, 25);
    // With a limit of 10 the 25 events need three batches, 10, 10 and 5, which with the first call
    // make four. The last 5 do not wait for the interval.
    Frames(3);
    EXPECT_EQ(m_calls, 4u);
    EXPECT_EQ(sender->Pending(), 0u);

    // Full by bytes: no batch is larger than the limit, however few events it holds.
    const std::size_t eventBytes = Event("BYTES_00").size();
    // The 64 bytes leave room for what the body holds around the events, but not for a fourth
    // event. The sample name is as long as BYTES_10 to BYTES_19, so its size holds for all ten.
    options.maxBatchBytes = 3 * eventBytes + 64;
    sender.reset();
    sender = Make(options);
    AddNumbered(*sender, "BYTES_", 10, 20);
    // The transport still holds the calls of the earlier parts, so the new ones are counted from
    // here.
    const std::size_t before = m_transport.Calls().size();
    Frames(10);
    ASSERT_EQ(m_transport.Calls().size() - before, 4u);  // 3, 3, 3, 1
    for (std::size_t i = before; i < m_transport.Calls().size(); ++i) {
        const auto& call = m_transport.Calls()[i];
        EXPECT_LE(call.body.size(), options.maxBatchBytes);
        EXPECT_EQ(call.contentType, "application/json");
        const auto body = Json::parse(call.body);
        EXPECT_EQ(body.at("api_key"), "test-key");
    }
    // The collector was never restarted, so its file holds the events of all three parts in the
    // order they were added.
    Names expected = Numbered("WAIT_", 0, 3);
    for (const auto& name : Numbered("COUNT_", 0, 25)) expected.push_back(name);
    for (const auto& name : Numbered("BYTES_", 10, 20)) expected.push_back(name);
    EXPECT_EQ(KeptNames(), expected);
}

// One row of the fault test. The arrange step runs on a freshly reset fixture before the sender
// exists, and the check runs once nothing is pending or in flight.
struct FaultCase {
    // More than a label: AddThirtyEvents looks at how the name starts to decide which event to
    // spoil, so the 400 and 413 at the front must stay.
    const char* name;
    std::function<void(Sender&)> arrange;
    Names dropped;  // of EVENT_0 .. EVENT_29, the ones that never arrive
    std::function<void(Sender&, AmplitudeSender&)> check;
};

// The faults, each with what it leaves out and what else shows it was handled as the service means.
std::optional<FakeWebAnswer> RefusedFirst(std::size_t call, std::size_t times) {
    // With 4 times, calls 0 to 3 are refused and call 4 goes through to the collector.
    if (call < times) return FakeWebAnswer::Refused();
    return std::nullopt;
}

FaultCase CollectorDown() {
    return {"collector down",
            [](Sender& t) { t.fault = [](std::size_t call) { return RefusedFirst(call, 4); }; },
            {},
            [](Sender& t, AmplitudeSender&) {
                // Exponential backoff with jitter: each wait between half and all of 1, 2, 4 s.
                ASSERT_GE(t.m_callTimes.size(), 5u);
                // Attempt 1 is the gap between calls 0 and 1 and has a backoff of 1 s. It doubles
                // each time, so the fourth gap has one of 8 s and must lie between 3.95 and 8.05
                // s. The 0.05 s allow for about three frames, as calls go out only when a frame
                // polls.
                for (std::size_t attempt = 1; attempt <= 4; ++attempt) {
                    const double gap = t.m_callTimes[attempt] - t.m_callTimes[attempt - 1];
                    const double backoff = std::pow(2.0, static_cast<double>(attempt - 1));
                    EXPECT_GE(gap, 0.5 * backoff - 0.05) << "attempt " << attempt;
                    EXPECT_LE(gap, backoff + 0.05) << "attempt " << attempt;
                }
                // Four attempts failed, yet the warning is there once: a run of failures is
                // reported at its start and again when it ends.
                EXPECT_EQ(t.CountLogged("Amplitude events not sent (Failed to connect"), 1u);
                EXPECT_TRUE(
                    t.Logged(LogLevel::Info, "Amplitude events are accepted again, after 4 failed attempts"));
            }};
}

FaultCase AnswerAfterTheTimeOut() {
    return {"slow: the answer comes after the time-out, the events were kept",
            [](Sender& t) {
                t.fault = [&t](std::size_t call) -> std::optional<FakeWebAnswer> {
                    if (call > 0) return std::nullopt;
                    // The transport has already noted the call being answered, so the last one in
                    // its list is the batch in question. The collector keeps its events now, only
                    // the answer is late.
                    auto late = t.FromCollector(t.m_transport.Calls().back());
                    // The delay has to be longer than the request time-out of the sender, or the
                    // answer would simply be accepted.
                    late.delaySeconds = 45.0;
                    return late;
                };
            },
            {},
            [](Sender& t, AmplitudeSender& sender) {
                // The second call cannot come before the first has timed out. It brings the same
                // insert ids again, by which the collector knows the events it has.
                EXPECT_GE(t.m_callTimes.at(1) - t.m_callTimes.at(0), sender.Options().requestTimeoutSeconds);
                EXPECT_TRUE(t.Logged(LogLevel::Warning, "timed out"));
            }};
}

FaultCase ResetAfterKeeping() {
    return {"reset mid-answer after the events were kept",
            [](Sender& t) {
                t.fault = [&t](std::size_t call) -> std::optional<FakeWebAnswer> {
                    if (call > 0) return std::nullopt;
                    // The answer is thrown away on purpose; the call is made only so that the
                    // events are kept.
                    t.FromCollector(t.m_transport.Calls().back());
                    return FakeWebAnswer::ResetBeforeAnswer(0.1);
                };
            },
            {},
            [](Sender& t, AmplitudeSender&) {
                // The first batch went twice; the collector kept it once.
                EXPECT_EQ(t.m_collector->Kept(), 30u);
                EXPECT_TRUE(t.Logged(LogLevel::Warning, "Connection reset"));
            }};
}

FaultCase BusyWithRetryAfter() {
    return {"429 with Retry-After",
            [](Sender& t) {
                t.fault = [](std::size_t call) -> std::optional<FakeWebAnswer> {
                    if (call > 0) return std::nullopt;
                    auto busy = FakeWebAnswer::Text(R"({"code":429,"error":"Too many requests"})", 429);
                    // Twenty seconds is far above the first backoff of at most 1 s, so a gap of 20
                    // to 21 s can only come from this header.
                    busy.headers = {{"Retry-After", "20"}};
                    return busy;
                };
            },
            {},
            [](Sender& t, AmplitudeSender&) {
                const double gap = t.m_callTimes.at(1) - t.m_callTimes.at(0);
                EXPECT_GE(gap, 20.0);
                EXPECT_LT(gap, 21.0);
                EXPECT_TRUE(t.Logged(LogLevel::Warning, "HTTP 429: Too many requests"));
            }};
}

FaultCase FailingTwice() {
    return {"500 twice",
            [](Sender& t) {
                t.fault = [](std::size_t call) -> std::optional<FakeWebAnswer> {
                    // Calls 0 and 1 fail and the third gets through; the check then wants one
                    // warning for both failures.
                    if (call > 1) return std::nullopt;
                    return FakeWebAnswer::Text(R"({"code":500,"error":"Internal error"})", 500);
                };
            },
            {},
            [](Sender& t, AmplitudeSender&) {
                EXPECT_EQ(t.CountLogged("Amplitude events not sent (HTTP 500"), 1u);
            }};
}

FaultCase OneBadEvent() {
    // No fault is arranged: the collector itself refuses EVENT_3, which AddThirtyEvents leaves
    // without a device id.
    return {"400 naming one event",
            [](Sender&) {},
            {"EVENT_3"},
            [](Sender& t, AmplitudeSender&) {
                // Only the named event is given up. The others of its batch must still arrive,
                // which the comparison of names in the test shows.
                EXPECT_EQ(t.CountLogged("as invalid"), 1u);
                EXPECT_TRUE(
                    t.Logged(LogLevel::Error,
                             "The analytics service refused 1 Amplitude events as invalid (HTTP 400: Invalid "
                             "field values on some events); they are dropped: EVENT_3"));
            }};
}

FaultCase TooLarge() {
    return {"413: batches are halved until they fit, an event too large alone is dropped",
            [](Sender& t) {
                MirelTools::CollectorOptions small;
                small.maxEvents = 4;
                // The 5,000 characters in EVENT_7 are over this limit even in a batch of one.
                // Batches of 10 and 5 break the limit of 4 events, so pairs go out up to EVENT_5.
                // EVENT_6 and EVENT_7 together are too large, the batch shrinks to 1, EVENT_6
                // passes and EVENT_7 is dropped.
                small.maxBodyBytes = 4000;
                // This replaces the collector the test has just started, on the same empty
                // directory, before the sender sends anything.
                t.StartCollector(small);
            },
            {"EVENT_7"},
            [](Sender& t, AmplitudeSender& sender) {
                // 10 too many, then 5, then 2 until the large event comes: then 1.
                EXPECT_EQ(sender.BatchLimit(), 1u);
                EXPECT_TRUE(t.Logged(
                    LogLevel::Error,
                    "An Amplitude event is too large for the analytics service and is dropped: EVENT_7"));
            }};
}

std::vector<FaultCase> FaultCases() {
    return {CollectorDown(), AnswerAfterTheTimeOut(), ResetAfterKeeping(), BusyWithRetryAfter(),
            FailingTwice(),  OneBadEvent(),           TooLarge()};
}

// Thirty events; the 400 case makes EVENT_3 one without a user or device, the 413 case EVENT_7 one
// too large to send.
void AddThirtyEvents(const FaultCase& entry, AmplitudeSender& sender) {
    const std::string name = entry.name;
    for (int i = 0; i < 30; ++i) {
        const std::string event = "EVENT_" + std::to_string(i);
        // A new context for each event, so that leaving out the device id touches that one event
        // and not the ones after it.
        AmplitudeEventContext context;
        ParameterMap properties;
        if (!(name.starts_with("400") && i == 3)) context.deviceId = "device-1";
        if (name.starts_with("413") && i == 7) properties["blob"] = std::string(5000, 'x');
        sender.Add(AmplitudeEventLine(context, event, &properties, "{}", NewInsertId(), 1700000000000));
    }
}

// The cases run one after the other in a single fixture, so whatever one leaves behind has to be
// cleared by hand before the next.
TEST_F(Sender, EveryFaultOfTheServiceEndsWithEachEventKeptOnce) {
    for (const auto& entry : FaultCases()) {
        SCOPED_TRACE(entry.name);
        m_prefs.Store().DeleteAll();
        // The collector stops before its file is deleted and a new one starts after. That sets its
        // count of kept events back to zero, which the reset case compares with exactly 30.
        m_collector.reset();
        std::filesystem::remove(m_dir / MirelTools::AnalyticsCollector::EVENTS_FILE);
        StartCollector();
        m_calls = 0;
        m_callTimes.clear();
        m_transport.ClearCalls();
        m_log.Clear();
        // The 400 and 413 cases set no fault of their own and would otherwise run with the one
        // from the case before.
        fault = nullptr;
        entry.arrange(*this);

        AmplitudeSenderOptions options;
        options.maxBatchEvents = 10;
        auto sender = Make(options);
        AddThirtyEvents(entry, *sender);
        // Both conditions are needed for a quiet end: nothing left to send, and no request still
        // waiting for its answer.
        ASSERT_TRUE(FramesUntil([&] { return sender->Pending() == 0 && !sender->InFlight(); }));
        Names expected = Numbered("EVENT_", 0, 30);
        // Taking out the dropped names keeps the order of the rest, so the comparison also shows
        // that retries do not reorder events.
        std::erase_if(expected, [&](const std::string& name) {
            return std::find(entry.dropped.begin(), entry.dropped.end(), name) != entry.dropped.end();
        });
        EXPECT_EQ(KeptNames(), expected);
        ExpectEachOnce();
        entry.check(*this, *sender);
    }
}

TEST_F(Sender, ARestartResumesWhatWasNotAcceptedEvenABatchInFlight) {
    fault = [this](std::size_t call) -> std::optional<FakeWebAnswer> {
        // Down at first; then the collector keeps a batch whose answer never comes.
        if (call < 3) return FakeWebAnswer::Refused();
        // Call 3 reaches the collector but its answer never does, so the sender cannot know that
        // the batch was kept.
        FromCollector(m_transport.Calls().back());
        return FakeWebAnswer::NeverAnswers();
    };
    {
        auto first = Make();
        AddNumbered(*first, "RUN1_", 0, 150);
        // The loop stops in the frame of the fourth call. The batch in flight still counts as
        // pending, hence all 150 below.
        ASSERT_TRUE(FramesUntil([&] { return m_calls == 4; }));
        EXPECT_TRUE(first->InFlight());
        EXPECT_EQ(first->Pending(), 150u);
    }  // the run ends here, its batch still in flight
    // One batch of 100 was kept; the other 50 events have not left the sender.
    EXPECT_EQ(m_collector->Kept(), 100u);

    fault = nullptr;
    // The new sender finds all 150 in the preferences, among them the 100 the collector already
    // has. Those go again under their old insert ids and must not be kept twice.
    auto second = Make();
    EXPECT_EQ(second->Pending(), 150u);
    ASSERT_TRUE(FramesUntil([&] { return second->Pending() == 0; }, 5.0)) << "a backlog goes at once";
    EXPECT_EQ(KeptNames(), Numbered("RUN1_", 0, 150));
    ExpectEachOnce();
}

// With 130 events and room for 50, the oldest 80 go and E80 to E129 stay. The 80 losses give one
// message, not 80.
TEST_F(Sender, AFullOutboxDropsTheOldestAndSaysSoOnce) {
    fault = [](std::size_t) { return std::optional(FakeWebAnswer::Refused()); };
    AmplitudeSenderOptions options;
    options.maxStoredEvents = 50;
    {
        auto offline = Make(options);
        AddNumbered(*offline, "E", 0, 130);
        EXPECT_EQ(offline->Pending(), 50u);
        Frames(2);
    }
    EXPECT_EQ(CountLogged("Unsent Amplitude events reached their limit of 50"), 1u);
    fault = nullptr;
    // What arrives now comes from the preferences alone, as the sender that took the events is
    // gone.
    auto online = Make(options);
    ASSERT_TRUE(FramesUntil([&] { return online->Pending() == 0; }, 5.0));
    EXPECT_EQ(KeptNames(), Numbered("E", 80, 130));
}

TEST_F(Sender, DroppingThePendingEventsForgetsStoredOnesAndTheBatchInFlight) {
    fault = [](std::size_t) { return std::optional(FakeWebAnswer::NeverAnswers()); };
    auto sender = Make();
    // More than fits into one batch, so some events are in flight while others are only stored;
    // dropping has to forget both kinds.
    AddNumbered(*sender, "GONE_", 0, 120);
    Frames(2);
    ASSERT_TRUE(sender->InFlight());
    sender->DropPending();
    EXPECT_FALSE(sender->InFlight());
    EXPECT_EQ(sender->Pending(), 0u);
    // Destroying the sender first means that anything it still writes on its way out is seen by
    // the search through the keys.
    sender.reset();
    for (const auto& entry : m_prefs.Store().Entries())
        EXPECT_FALSE(entry.key.starts_with(AmplitudeOutbox::PREFS_KEY)) << entry.key;
    fault = nullptr;
    auto next = Make();
    EXPECT_EQ(next->Pending(), 0u);
    next->Add(Event("AFTER"));
    // Without the flush a single event would wait for the interval, and two frames would not be
    // enough.
    next->Flush();
    Frames(2);
    EXPECT_EQ(KeptNames(), Names{"AFTER"});
}

// Notes the size of every outbox write and counts the outbox reads.
class OutboxWatch final : public testing::ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        // The place and the numbered segments have keys that start alike, so both are counted.
        if (key.starts_with(AmplitudeOutbox::PREFS_KEY)) ++reads;
        return ForwardingStore::GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        if (key.starts_with(AmplitudeOutbox::PREFS_KEY)) writes.push_back(value.size());
        ForwardingStore::SetString(key, value);
    }

    // Mutable because GetString is const and still has to count.
    mutable int reads = 0;
    std::vector<std::size_t> writes;
};

TEST_F(Sender, ALongBacklogCostsAFrameNoMoreThanAShortOne) {
    OutboxWatch watch(m_prefs.Store());
    const testing::InstalledStore installed(watch, m_prefs.Store());
    fault = [](std::size_t) { return std::optional(FakeWebAnswer::Refused()); };
    // The bytes of a full segment of E_ events, each with its line break. The events added here
    // start at 1000 so that all have four digits, like the sample.
    const std::size_t segmentBytes = AmplitudeOutbox::SEGMENT_EVENTS * (Event("E_0000").size() + 1);
    {
        auto offline = Make();
        AddNumbered(*offline, "E_", 1000, 4000);
        Frames(1);
    }
    // Starting again reads the place and two segments, not the 3,000 events.
    watch.reads = 0;
    fault = nullptr;
    auto sender = Make();
    // The full count has to be known although at most three values were read.
    EXPECT_EQ(sender->Pending(), 3000u);
    EXPECT_LE(watch.reads, 3);
    // While it drains, with an event joining every frame, no frame writes more than a segment and
    // the place where the outbox starts.
    std::size_t framesWithMore = 0;
    std::size_t joined = 0;
    // The limit on frames makes a sender that never drains fail the test instead of hanging it.
    for (int frame = 0; sender->Pending() > 0 && frame < 2000; ++frame) {
        sender->Add(Event("JOINED_" + std::to_string(frame)));
        ++joined;
        // Cleared after the event is added, so the figures cover what the frame itself writes.
        watch.writes.clear();
        Frames(1);
        std::size_t bytes = 0;
        for (const std::size_t written : watch.writes) bytes += written;
        // A frame counts against the limit when it makes more than three writes, or when they come
        // to more than two full segments and 64 bytes.
        framesWithMore += watch.writes.size() > 3 || bytes > 2 * segmentBytes + 64;
    }
    EXPECT_EQ(sender->Pending(), 0u);
    EXPECT_EQ(framesWithMore, 0u);
    EXPECT_EQ(Kept().size(), 3000u + joined);
    ExpectEachOnce();
}

// Each part rewrites stored values by hand to leave the state that a kill at that moment would,
// then loads a new outbox from it.
TEST(AmplitudeOutboxStore, AKillBetweenWritesLeavesWholeSegmentsThatLoadingFinds) {
    engine::ScopedMemoryPreferences prefs;
    auto& store = prefs.Store();
    constexpr std::size_t kSegment = AmplitudeOutbox::SEGMENT_EVENTS;
    // Each line carries its number, so a line found at some position tells which segment it came
    // from.
    const auto line = [](std::size_t n) { return "{\"n\":" + std::to_string(n) + "}"; };
    {
        AmplitudeOutbox outbox(10000);
        for (std::size_t i = 0; i < 10 * kSegment; ++i) outbox.Append(line(i));
        outbox.Persist();
    }
    // Killed after the segments of a frame were written, before the place was: newer segments than
    // it names are found.
    store.SetString(AmplitudeOutbox::PREFS_KEY, "0 0");
    AmplitudeOutbox stale(10000);
    stale.Load();
    // The place names segment 0 only, yet all ten must be found.
    EXPECT_EQ(stale.Count(), 10 * kSegment);
    EXPECT_EQ(*stale.Oldest(1).front(), line(0));

    // Killed after an accepted batch's segments were deleted, before the place moved on.
    stale.RemoveOldest(4 * kSegment);
    stale.Persist();
    // Segments 0 to 3 are gone, but the place is set back to begin at 0. Loading has to pass over
    // the gap and start at segment 4.
    store.SetString(AmplitudeOutbox::PREFS_KEY, "0 9");
    AmplitudeOutbox moved(10000);
    moved.Load();
    EXPECT_EQ(moved.Count(), 6 * kSegment);
    EXPECT_EQ(*moved.Oldest(1).front(), line(4 * kSegment));

    // A damaged line is dropped with a message, the others of its segment stay, and the count,
    // taken at first as if that segment were full, comes right once it is read.
    store.SetString(std::string(AmplitudeOutbox::PREFS_KEY) + "_7",
                    line(7 * kSegment) + "\n{\"n\":2\n" + line(7 * kSegment + 2) + "\n");
    engine::LogCapture log;
    AmplitudeOutbox damaged(10000);
    damaged.Load();
    // Asking for all lines makes the outbox read each segment, and that is when the damaged line
    // comes to light and the count is corrected.
    const auto all = damaged.Oldest(10000);
    EXPECT_TRUE(log.HasFragment("Dropping 1 stored Amplitude events that cannot be read"));
    // Segments 4, 5, 6, 8 and 9 are full, and segment 7 adds its two readable lines.
    EXPECT_EQ(all.size(), 5 * kSegment + 2);
    EXPECT_EQ(damaged.Count(), all.size());
    // Segments 4, 5 and 6 come first, so segment 7 begins at position 3 * kSegment.
    EXPECT_EQ(*all[3 * kSegment], line(7 * kSegment));
    EXPECT_EQ(*all[3 * kSegment + 1], line(7 * kSegment + 2));

    // Removing by position reaches across segments.
    damaged.RemoveAt({0, kSegment, 3 * kSegment + 1});
    const auto rest = damaged.Oldest(10000);
    // The positions are those from before the removal: the first line of segment 4, the first of
    // segment 5 and the second one left in segment 7.
    EXPECT_EQ(rest.size(), all.size() - 3);
    EXPECT_EQ(*rest[0], line(4 * kSegment + 1));
    // Segment 4 has kSegment - 1 lines left, at positions 0 to kSegment - 2. The next position is
    // therefore the first line left in segment 5, which is its old second one.
    EXPECT_EQ(*rest[kSegment - 1], line(5 * kSegment + 1));
}

}  // namespace
}  // namespace MirelModules::Analytics
