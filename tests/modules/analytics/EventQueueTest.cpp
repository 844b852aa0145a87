/*
 * Checks the queue that keeps analytics events as text: what Save writes to the preferences, what
 * Load reads back and how entries are reused. Enqueue turns each parameter value into text, Save
 * writes the waiting entries as one JSON string under a single key, and Load builds a new queue
 * from that string. The fixture puts a memory store and a log capture around each test, so a test
 * can plant stored text, compare the result exactly and see which errors a load reports.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

namespace MirelModules::Analytics {
namespace {

// Load takes no store as an argument, so m_prefs has to be in place before a test saves or loads a
// queue.
class EventQueueTest : public ::testing::Test {
protected:
    engine::ScopedMemoryPreferences m_prefs;
    // Captures from the start of the test, so a check that Entries() is empty covers every step
    // before it.
    engine::LogCapture m_log;

    // The key is spelled out here instead of being taken from the queue: changing it there fails
    // these tests, just as it would lose the events an earlier run had saved.
    void Store(const std::string& text) { m_prefs.Store().SetString("Analytics_Events_To_Track", text); }
    std::string Stored() { return m_prefs.Store().GetString("Analytics_Events_To_Track"); }
};

TEST_F(EventQueueTest, ValuesAreStoredInTheirTextFormAndComeBackAsText) {
    struct Case {
        ParameterValue value;
        const char* stored;
    };
    // Floats keep seven significant digits (1/3 becomes 0.3333333) and doubles fifteen (2/3
    // becomes 0.666666666666667). A missing value gets a marker text, which keeps it apart from an
    // empty string. The smallest int is written as a subtraction because 2147483648 does not fit
    // in an int literal.
    const Case cases[] = {
        {3, "3"},
        {true, "True"},
        {false, "False"},
        {ParameterValue{}, "__ANALYTICS_MODULE_NULL_VALUE"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {std::string("text"), "text"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(TrackEventCacheData::ValueText(c.value), c.stored);
    }

    TrackEventCacheDataQueue queue;
    const ParameterMap eventData{{"count", 3}, {"flag", true}, {"nothing", ParameterValue{}}};
    queue.Enqueue("EVENT", &eventData, nullptr, ETrackingEndpoint::FIREBASE);
    const TrackEventCacheData& entry = queue.Dequeue();
    EXPECT_EQ(entry.m_eventDataValues,
              (std::vector<std::string>{"3", "True", "__ANALYTICS_MODULE_NULL_VALUE"}));
    // The types do not survive: the int 3 returns as the text "3" and true as "True". Only the
    // null marker is turned back into an empty value.
    EXPECT_EQ(entry.GetEventData(), (ParameterMap{{"count", std::string("3")},
                                                  {"flag", std::string("True")},
                                                  {"nothing", ParameterValue{}}}));
    // A null map pointer is stored as two empty lists and reads back as an empty map.
    EXPECT_TRUE(entry.m_userDataKeys.empty() && entry.m_userDataValues.empty());
    EXPECT_TRUE(entry.GetUserData().empty());
}

TEST_F(EventQueueTest, SaveWritesTheWholeQueueAndLoadReadsItBackInOrder) {
    TrackEventCacheDataQueue queue;
    const ParameterMap first{{"level", 2}};
    // Given as session, app but stored as app, session: the map orders its keys, so the saved text
    // does not depend on how the caller listed them.
    const ParameterMap user{{"session", 1}, {"app", std::string("Siegepath")}};
    queue.Enqueue("FIRST", &first, &user, ETrackingEndpoint::AMPLITUDE, "id-1");
    // The endpoint is saved as its number, so the enum's values are part of the stored format: 0
    // for AMPLITUDE, 2 for FIREBASE and 3 for ADJUST. The cast covers 1 as well.
    queue.Enqueue("SECOND", nullptr, nullptr, static_cast<ETrackingEndpoint>(1), "id-2");
    queue.Save();
    EXPECT_EQ(Stored(),
              R"({"m_data":[{"eventName":"FIRST","m_eventDataKeys":["level"],"m_eventDataValues":["2"],)"
              R"("m_userDataKeys":["app","session"],"m_userDataValues":["Siegepath","1"],"endPoint":0,)"
              R"("insertId":"id-1"},)"
              R"({"eventName":"SECOND","m_eventDataKeys":[],"m_eventDataValues":[],"m_userDataKeys":[],)"
              R"("m_userDataValues":[],"endPoint":1,"insertId":"id-2"}]})");

    TrackEventCacheDataQueue loaded = TrackEventCacheDataQueue::Load();
    ASSERT_EQ(loaded.Count(), 2u);
    const TrackEventCacheData& a = loaded.Dequeue();
    EXPECT_EQ(a.eventName, "FIRST");
    EXPECT_EQ(a.endPoint, ETrackingEndpoint::AMPLITUDE);
    EXPECT_EQ(a.insertId, "id-1");
    EXPECT_EQ(a.GetUserData(),
              (ParameterMap{{"app", std::string("Siegepath")}, {"session", std::string("1")}}));
    const TrackEventCacheData& b = loaded.Dequeue();
    EXPECT_EQ(b.eventName, "SECOND");
    EXPECT_EQ(static_cast<int>(b.endPoint), 1);
    EXPECT_EQ(loaded.Count(), 0u);
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(EventQueueTest, AnyTextSurvivesTheStoredForm) {
    // The NUL is appended on its own because building a std::string from a literal stops at the
    // first NUL. The text is used as event name, key and value, so each of these places has to
    // escape it.
    const std::string awkward =
        std::string("quote\" back\\ line\n tab\t bell\x07 caf\xC3\xA9 \xF0\x9F\x8F\xB0 ") + '\0';
    const ParameterMap data{{awkward, awkward}};
    TrackEventCacheDataQueue queue;
    queue.Enqueue(awkward, &data, nullptr, ETrackingEndpoint::AMPLITUDE);
    // Bytes that are not UTF-8 (a cut-off sequence, a lone continuation byte) read back as U+FFFD
    // instead of making the whole stored queue unreadable.
    queue.Enqueue("bad \xC3 \x80 \xED\xA0\x80", nullptr, nullptr, ETrackingEndpoint::AMPLITUDE);
    queue.Save();
    TrackEventCacheDataQueue loaded = TrackEventCacheDataQueue::Load();
    ASSERT_EQ(loaded.Count(), 2u);
    const auto& first = loaded.Dequeue();
    EXPECT_EQ(first.eventName, awkward);
    EXPECT_EQ(first.GetEventData(), (ParameterMap{{awkward, awkward}}));
    // The cut-off sequence and the lone byte give one replacement character each. ED A0 80 encodes
    // a surrogate, which UTF-8 forbids, and gives three, one for each byte.
    EXPECT_EQ(loaded.Dequeue().eventName,
              "bad \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(EventQueueTest, DequeuedEntriesAreReusedLatestFirst) {
    TrackEventCacheDataQueue queue;
    queue.Enqueue("A", nullptr, nullptr, ETrackingEndpoint::AMPLITUDE);
    queue.Enqueue("B", nullptr, nullptr, ETrackingEndpoint::AMPLITUDE);
    queue.Enqueue("C", nullptr, nullptr, ETrackingEndpoint::AMPLITUDE);
    queue.Dequeue();
    // A pointer is kept because the queue still owns a dequeued entry. It stays readable only
    // until a later Enqueue takes the entry for a new event, so callers must finish with it before
    // that.
    TrackEventCacheData* second = &queue.Dequeue();
    EXPECT_EQ(second->eventName, "B");
    // A's and B's entries are both free here. B's was freed last, so D takes that one.
    queue.Enqueue("D", nullptr, nullptr, ETrackingEndpoint::ADJUST);
    EXPECT_EQ(second->eventName, "D");  // the entry dequeued second now holds the new event
    queue.Dequeue();                    // C
    // The order of events is still first in, first out: C leaves before D, although D sits in an
    // older entry.
    EXPECT_EQ(&queue.Dequeue(), second);
    // Dequeue on an empty queue throws, so callers have to check Count() first.
    EXPECT_THROW(queue.Dequeue(), std::logic_error);
}

// Each Save writes the queue as it is now: without the entries taken out, with a reused entry's
// new event, and a queue read back from the store writes the same text again.
TEST_F(EventQueueTest, EverySaveWritesTheCurrentEntriesAfterDequeuesAndReuse) {
    TrackEventCacheDataQueue queue;
    const ParameterMap longData{{"level", 12}, {"outcome", std::string("victory")}};
    const ParameterMap shortData{{"x", true}};
    // A carries two keys in both maps, while C, which takes over its entry, has one key and no
    // user data. Anything left from A would show up in C's saved lists.
    queue.Enqueue("A", &longData, &longData, ETrackingEndpoint::AMPLITUDE, "id-a");
    queue.Enqueue("B", nullptr, nullptr, ETrackingEndpoint::FIREBASE, "id-b");
    queue.Save();
    queue.Dequeue();
    queue.Enqueue("C", &shortData, nullptr, ETrackingEndpoint::ADJUST, "id-c");  // reuses A's entry
    queue.Save();
    const std::string expected =
        R"({"m_data":[{"eventName":"B","m_eventDataKeys":[],"m_eventDataValues":[],"m_userDataKeys":[],)"
        R"("m_userDataValues":[],"endPoint":2,"insertId":"id-b"},{"eventName":"C","m_eventDataKeys":["x"],)"
        R"("m_eventDataValues":["True"],"m_userDataKeys":[],"m_userDataValues":[],"endPoint":3,)"
        R"("insertId":"id-c"}]})";
    EXPECT_EQ(Stored(), expected);

    TrackEventCacheDataQueue loaded = TrackEventCacheDataQueue::Load();
    // Wipes the saved text, so the match below can only come from what the loaded queue writes.
    Store("");
    loaded.Save();
    EXPECT_EQ(Stored(), expected);
    loaded.Dequeue();
    loaded.Dequeue();
    loaded.Save();
    // Saving an emptied queue writes an empty list, so events already taken out do not come back
    // at the next load.
    EXPECT_EQ(Stored(), R"({"m_data":[]})");
}

TEST_F(EventQueueTest, OlderListNamesAreAccepted) {
    // These list names lack the m_ prefix that Save writes today, and the entry has no insertId.
    // The null marker is understood under the old names too.
    Store(R"({"m_data":[{"eventName":"OLD","eventDataKeys":["k"],"eventDataValues":["v"],)"
          R"("userDataKeys":["u"],"userDataValues":["__ANALYTICS_MODULE_NULL_VALUE"],"endPoint":3}]})");
    TrackEventCacheDataQueue queue = TrackEventCacheDataQueue::Load();
    ASSERT_EQ(queue.Count(), 1u);
    const auto& entry = queue.Dequeue();
    EXPECT_EQ(entry.GetEventData(), (ParameterMap{{"k", std::string("v")}}));
    EXPECT_EQ(entry.GetUserData(), (ParameterMap{{"u", ParameterValue{}}}));
    EXPECT_EQ(entry.endPoint, ETrackingEndpoint::ADJUST);
}

TEST_F(EventQueueTest, UnreadableStoredTextGivesANewQueueAndIsLeftUntilTheNextSave) {
    // Cut-off JSON, roots that are not an object, an m_data that is not a list, and fields of the
    // wrong type. One wrongly typed field discards the whole queue, not just its entry.
    const char* corrupted[] = {"{\"m_data\":[",
                               "null",
                               "[]",
                               R"({"m_data":"x"})",
                               R"({"m_data":[{"endPoint":"0"}]})",
                               R"({"m_data":[{"m_eventDataKeys":[1]}]})"};
    for (const char* text : corrupted) {
        SCOPED_TRACE(text);
        Store(text);
        // A capture for each text, so an error logged for an earlier one cannot satisfy the check.
        engine::LogCapture log;
        EXPECT_EQ(TrackEventCacheDataQueue::Load().Count(), 0u);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, std::string(AnalyticsDebug::PREFIX) +
                                                         "Saved data is corrupted, creating new Queue"));
        // Load only reads: the damaged text stays in the store until something calls Save.
        EXPECT_EQ(Stored(), text);
    }
}

TEST_F(EventQueueTest, EmptyStoredFormsLoadAsAnEmptyQueueWithoutMessage) {
    // Having no saved events is normal and must not be reported as corruption, even when m_data is
    // missing altogether.
    for (const char* text : {"", "{}", R"({"m_data":[]})"}) {
        SCOPED_TRACE(text);
        Store(text);
        EXPECT_EQ(TrackEventCacheDataQueue::Load().Count(), 0u);
    }
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(EventQueueTest, EntriesThatCannotBecomeMapsAreDroppedAndTheRestLoads) {
    // These entries have the right types but cannot form a map: SHORT has two keys for one value,
    // and TWICE repeats a key in its user data. Unlike a wrong type, this costs only the entry
    // itself, and GOOD1 shows that the lists may be left out.
    Store(R"({"m_data":[{"eventName":"GOOD1","endPoint":0},)"
          R"({"eventName":"SHORT","m_eventDataKeys":["a","b"],"m_eventDataValues":["1"],"endPoint":0},)"
          R"({"eventName":"TWICE","m_userDataKeys":["a","a"],"m_userDataValues":["1","2"],"endPoint":0},)"
          R"({"eventName":"GOOD2","endPoint":2}]})");
    TrackEventCacheDataQueue queue = TrackEventCacheDataQueue::Load();
    ASSERT_EQ(queue.Count(), 2u);
    EXPECT_EQ(queue.Dequeue().eventName, "GOOD1");
    EXPECT_EQ(queue.Dequeue().eventName, "GOOD2");
    const std::string prefix(AnalyticsDebug::PREFIX);
    EXPECT_TRUE(
        m_log.Has(engine::LogLevel::Error,
                  prefix + "Dropping the queued event 'SHORT': its key and value lists differ in length"));
    EXPECT_TRUE(
        m_log.Has(engine::LogLevel::Error, prefix + "Dropping the queued event 'TWICE': a key repeats"));
    EXPECT_FALSE(m_log.HasFragment("corrupted"));
}

}  // namespace
}  // namespace MirelModules::Analytics
