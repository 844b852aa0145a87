// A crash at any moment of draining the persisted queue: the run is replayed once, its service
// deliveries and store writes recorded on one timeline; then, for every point of that timeline, a
// second run starts from the store as it was at that point. Together the two runs must deliver
// every event that was stored or sent before the crash, and every copy of one event must carry the
// same insert id.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>

#include "ModuleTestSupport.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

namespace MirelModules::Analytics {
namespace {

using testing::ModuleRun;

struct Delivery {
    std::string name;
    std::string insertId;
};

using StoreContents = std::map<std::string, std::variant<std::string, int>, std::less<>>;

// What happened, in order: a delivery to a service, or a store write (the store as it was after it).
struct Moment {
    std::optional<Delivery> delivery;
    std::optional<StoreContents> store;
};

// A store whose every change is committed at once, as the app's is, and noted on the timeline.
class TimelineStore final : public engine::IPreferencesStore {
public:
    explicit TimelineStore(StoreContents contents, std::vector<Moment>& timeline)
        : m_contents(std::move(contents)), m_timeline(timeline) {}

    bool HasKey(std::string_view key) const override { return m_contents.find(key) != m_contents.end(); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        auto it = m_contents.find(key);
        if (it == m_contents.end() || !std::holds_alternative<std::string>(it->second))
            return std::string(defaultValue);
        return std::get<std::string>(it->second);
    }
    int GetInt(std::string_view key, int defaultValue) const override {
        auto it = m_contents.find(key);
        if (it == m_contents.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
        return std::get<int>(it->second);
    }
    void SetString(std::string_view key, std::string_view value) override {
        m_contents[std::string(key)] = std::string(value);
        Note();
    }
    void SetInt(std::string_view key, int value) override {
        m_contents[std::string(key)] = value;
        Note();
    }
    std::vector<engine::PreferenceEntry> Entries() const override {
        std::vector<engine::PreferenceEntry> entries;
        for (const auto& [key, value] : m_contents) entries.push_back({key, value});
        return entries;
    }
    void DeleteKey(std::string_view key) override {
        if (auto it = m_contents.find(key); it != m_contents.end()) m_contents.erase(it);
        Note();
    }
    void DeleteAll() override {
        m_contents.clear();
        Note();
    }
    void Save() override {}

    const StoreContents& Contents() const { return m_contents; }

private:
    void Note() { m_timeline.push_back({std::nullopt, m_contents}); }

    StoreContents m_contents;
    std::vector<Moment>& m_timeline;
};

struct TimelineAmplitude final : IAmplitudeClient {
    explicit TimelineAmplitude(std::vector<Moment>& timeline) : m_timeline(timeline) {}
    void SetLogging(bool) override {}
    void Init(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void SetTrackingOptions(const std::map<std::string, bool>&) override {}
    void ClearUserProperties() override {}
    void SetUserProperties(const ParameterMap&) override {}
    void LogEvent(const std::string& name, const ParameterMap*, const std::string& insertId) override {
        m_timeline.push_back({Delivery{name, insertId}, std::nullopt});
    }
    void UploadEvents() override {}
    void LogRevenue(const std::string&, std::int32_t, double) override {}

private:
    std::vector<Moment>& m_timeline;
};

struct TimelineAdjust final : IAdjustClient {
    explicit TimelineAdjust(std::vector<Moment>& timeline) : m_timeline(timeline) {}
    void Start(const AdjustConfig&) override {}
    void TrackEvent(const AdjustEvent& event) override {
        m_timeline.push_back({Delivery{event.eventToken, event.insertId}, std::nullopt});
    }

private:
    std::vector<Moment>& m_timeline;
};

class CrashWhileSending : public testing::ModuleEnvironment {
protected:
    ~CrashWhileSending() override {
        engine::SetPreferences(&prefs.Store());
        ServiceClients::SetAmplitude(&amplitude);
        ServiceClients::SetAdjust(&clients.adjust);
    }

    // One app run from `start` until the queue is drained; everything it delivers and writes is
    // appended to `timeline`. `raiseWhileDraining` raises one more event once the first is sent.
    static void Run(const StoreContents& start, std::vector<Moment>& timeline, bool raiseWhileDraining) {
        TimelineStore store(start, timeline);
        engine::SetPreferences(&store);
        TimelineAmplitude amplitude(timeline);
        TimelineAdjust adjust(timeline);
        ServiceClients::SetAmplitude(&amplitude);
        ServiceClients::SetAdjust(&adjust);
        {
            ModuleRun run;
            run.Start();
            bool raised = !raiseWhileDraining;
            ASSERT_TRUE(run.FramesUntil([&] {
                if (!raised && AnalyticsModule::Instance() && AnalyticsModule::IsInitialized() &&
                    std::any_of(timeline.begin(), timeline.end(),
                                [](const Moment& m) { return m.delivery; })) {
                    run.Probe().Raise("RAISED_WHILE_DRAINING", ETrackingEndpoint::ADJUST);
                    raised = true;
                }
                return raised && AnalyticsModule::Instance() &&
                       AnalyticsModule::Instance()->HasStartupEnded() &&
                       AnalyticsModule::Instance()->PendingEventCount() == 0;
            }));
        }
        engine::SetPreferences(nullptr);
    }

    // Queued by an earlier run: three events with insert ids, and one stored before they existed.
    static StoreContents EarlierRunStore() {
        std::vector<Moment> ignored;
        TimelineStore store({}, ignored);
        engine::SetPreferences(&store);
        StoreReceivedAttribution();
        TrackEventCacheDataQueue queue;
        const ParameterMap data{{"level", std::int32_t{4}}};
        queue.Enqueue("E1", &data, nullptr, ETrackingEndpoint::AMPLITUDE, "id-e1");
        queue.Enqueue("E2", nullptr, nullptr, ETrackingEndpoint::ADJUST, "id-e2");
        queue.Enqueue("E3", &data, &data, ETrackingEndpoint::AMPLITUDE, "id-e3");
        std::string text = queue.ToJson();
        text.insert(text.size() - 2, R"(,{"eventName":"E_OLD","m_eventDataKeys":[],"m_eventDataValues":[],)"
                                     R"("m_userDataKeys":[],"m_userDataValues":[],"endPoint":0})");
        store.SetString(TrackEventCacheDataQueue::PREFS_KEY, text);
        engine::SetPreferences(nullptr);
        return store.Contents();
    }

    static std::set<std::string> QueuedInsertIds(const StoreContents& store) {
        std::set<std::string> ids;
        auto it = store.find(TrackEventCacheDataQueue::PREFS_KEY);
        if (it == store.end()) return ids;
        TrackEventCacheDataQueue queue;
        EXPECT_TRUE(TrackEventCacheDataQueue::FromJson(std::get<std::string>(it->second), queue));
        while (queue.Count() > 0) ids.insert(queue.Dequeue().insertId);
        return ids;
    }
};

TEST_F(CrashWhileSending, NoEventIsLostAndEveryCopyOfOneEventCarriesTheSameInsertId) {
    const StoreContents earlier = EarlierRunStore();
    std::vector<Moment> timeline;
    ASSERT_NO_FATAL_FAILURE(Run(earlier, timeline, /*raiseWhileDraining=*/true));
    const auto deliveries =
        std::count_if(timeline.begin(), timeline.end(), [](auto& m) { return m.delivery; });
    ASSERT_GE(deliveries, 5) << "the four stored events and the one raised while draining";

    const std::set<std::string> storedNames{"E1", "E2", "E3", "E_OLD"};
    int crashesThatResent = 0;
    for (std::size_t crash = 0; crash <= timeline.size(); ++crash) {
        SCOPED_TRACE("crash after " + std::to_string(crash) + " of " + std::to_string(timeline.size()) +
                     " moments");
        StoreContents atCrash = earlier;
        std::vector<Delivery> delivered;
        bool wroteSinceStart = false;
        for (std::size_t i = 0; i < crash; ++i) {
            if (timeline[i].delivery) delivered.push_back(*timeline[i].delivery);
            if (timeline[i].store) {
                atCrash = *timeline[i].store;
                wroteSinceStart = true;
            }
        }
        // What the crashed run had stored or sent: every one of these must arrive.
        std::set<std::string> owed;
        if (wroteSinceStart) owed = QueuedInsertIds(atCrash);
        for (const auto& delivery : delivered) owed.insert(delivery.insertId);

        std::vector<Moment> restarted;
        ASSERT_NO_FATAL_FAILURE(Run(atCrash, restarted, /*raiseWhileDraining=*/false));
        for (const auto& moment : restarted) {
            if (moment.delivery) delivered.push_back(*moment.delivery);
        }

        std::map<std::string, std::set<std::string>> idsByStoredName;
        std::map<std::string, int> copiesById;
        for (const auto& delivery : delivered) {
            EXPECT_FALSE(delivery.insertId.empty()) << delivery.name << " was sent without an insert id";
            ++copiesById[delivery.insertId];
            if (storedNames.count(delivery.name)) idsByStoredName[delivery.name].insert(delivery.insertId);
        }
        for (const auto& name : storedNames) {
            ASSERT_EQ(idsByStoredName[name].size(), 1u)
                << name << " was lost, or sent twice under different insert ids";
        }
        for (const auto& id : owed) EXPECT_GE(copiesById[id], 1) << "event " << id << " was lost";
        bool resent = false;
        for (const auto& [id, copies] : copiesById) {
            EXPECT_LE(copies, 2) << id;
            resent = resent || copies == 2;
        }
        crashesThatResent += resent;
    }
    // The crashes between a delivery and the save after it are the ones that send twice.
    EXPECT_GE(crashesThatResent, 5);
}

TEST_F(CrashWhileSending, TheInsertIdIsInTheStoredQueueAndAnOlderEntryIsGivenOneAtLoad) {
    const StoreContents earlier = EarlierRunStore();
    std::vector<Moment> ignored;
    TimelineStore store(earlier, ignored);
    engine::SetPreferences(&store);

    TrackEventCacheDataQueue queue = TrackEventCacheDataQueue::Load();
    ASSERT_EQ(queue.Count(), 4u);
    // The id given to the older entry is stored at once, before it can be sent.
    ASSERT_FALSE(ignored.empty());
    const std::string stored = store.GetString(TrackEventCacheDataQueue::PREFS_KEY, "");
    EXPECT_NE(stored.find(R"("endPoint":0,"insertId":"id-e1"})"), std::string::npos) << stored;
    std::vector<std::string> ids;
    while (queue.Count() > 0) ids.push_back(queue.Dequeue().insertId);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 3),
              (std::vector<std::string>{"id-e1", "id-e2", "id-e3"}));
    EXPECT_EQ(ids[3].size(), 36u);
    EXPECT_EQ(TrackEventCacheDataQueue::Load().Dequeue().insertId, "id-e1");
    std::set<std::string> reloaded;
    for (TrackEventCacheDataQueue again = TrackEventCacheDataQueue::Load(); again.Count() > 0;)
        reloaded.insert(again.Dequeue().insertId);
    EXPECT_TRUE(reloaded.count(ids[3])) << "the older entry keeps the id it was given";
    engine::SetPreferences(nullptr);
}

}  // namespace
}  // namespace MirelModules::Analytics
