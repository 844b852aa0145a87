/*
 * Keeps events in order and persists them as one JSON document in the preferences. Each entry
 * carries its own finished JSON text, written when it is enqueued or loaded, so saving only joins
 * these texts. Dequeued entries move to a pool, from which Enqueue takes them again with their
 * storage. Enqueue and Dequeue change memory alone; the stored copy follows at the next Save.
 */
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/platform/Preferences.h"
#include "modules/analytics/InsertId.h"
#include "modules/analytics/framework/JsonNesting.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/JsonText.h"

namespace MirelModules::Analytics {

namespace {

using Json = nlohmann::ordered_json;

// Raised by the readers below for a field of the wrong type and caught in FromJson, which then
// rejects the whole text. Its message is the field's name.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The current list name first, then the name of the older stored form.
const Json* FindList(const Json& entry, const char* name, const char* olderName) {
    if (auto it = entry.find(name); it != entry.end()) return &*it;
    if (auto it = entry.find(olderName); it != entry.end()) return &*it;
    return nullptr;
}

// A missing or null list reads as empty, and a null item as an empty string, which keeps the
// positions of keys and values aligned. Other item types reject the text.
void ReadList(const Json& entry, const char* name, const char* olderName, std::vector<std::string>& list) {
    list.clear();
    const Json* found = FindList(entry, name, olderName);
    if (!found || found->is_null()) return;
    if (!found->is_array()) throw Unreadable(name);
    list.reserve(found->size());
    for (const Json& item : *found) {
        if (item.is_null())
            list.emplace_back();
        else if (item.is_string())
            list.push_back(item.get<std::string>());
        else
            throw Unreadable(name);
    }
}

// Absent fields are tolerated: the name stays empty, the endpoint keeps the default of the fresh
// object, and an empty insert id tells FromJson to create one.
void ReadEntry(const Json& entry, TrackEventCacheData& data) {
    if (!entry.is_object()) throw Unreadable("entry");
    if (auto it = entry.find("eventName"); it != entry.end()) {
        if (it->is_string())
            data.eventName = it->get<std::string>();
        else if (!it->is_null())
            throw Unreadable("eventName");
    }
    ReadList(entry, "m_eventDataKeys", "eventDataKeys", data.m_eventDataKeys);
    ReadList(entry, "m_eventDataValues", "eventDataValues", data.m_eventDataValues);
    ReadList(entry, "m_userDataKeys", "userDataKeys", data.m_userDataKeys);
    ReadList(entry, "m_userDataValues", "userDataValues", data.m_userDataValues);
    if (auto it = entry.find("endPoint"); it != entry.end()) {
        if (!it->is_number_integer()) throw Unreadable("endPoint");
        data.endPoint = static_cast<ETrackingEndpoint>(it->get<std::int32_t>());
    }
    data.insertId.clear();
    if (auto it = entry.find("insertId"); it != entry.end()) {
        if (it->is_string())
            data.insertId = it->get<std::string>();
        else if (!it->is_null())
            throw Unreadable("insertId");
    }
}

bool HasRepeats(const std::vector<std::string>& keys) {
    // The set holds views into the keys, which saves copying them; they stay valid because the
    // list is not changed here.
    std::set<std::string_view> seen;
    for (const auto& key : keys) {
        if (!seen.insert(key).second) return true;
    }
    return false;
}

// An entry whose lists cannot be turned back into maps; the reason, or nullptr when it is sound.
const char* Defect(const TrackEventCacheData& data) {
    if (data.m_eventDataKeys.size() != data.m_eventDataValues.size() ||
        data.m_userDataKeys.size() != data.m_userDataValues.size()) {
        return "its key and value lists differ in length";
    }
    // Repeated keys count as a defect because a map could hold only one of the pairs.
    if (HasRepeats(data.m_eventDataKeys) || HasRepeats(data.m_userDataKeys)) return "a key repeats";
    return nullptr;
}

// ,"name":["a","b"]
void AppendList(std::string& text, std::string_view name, const std::vector<std::string>& list) {
    text.append(",\"").append(name).append("\":[");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text.push_back(',');
        JsonText::AppendString(text, list[i]);
    }
    text.push_back(']');
}

}  // namespace

bool TrackEventCacheDataQueue::FromJson(std::string_view text, TrackEventCacheDataQueue& queue,
                                        bool* gaveInsertIds) {
    if (JsonNesting::TooDeep(text)) return false;
    bool gave = false;
    const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return false;
    // Filled aside and moved over at the end, so a false return leaves the caller's queue and flag
    // untouched, even when a later entry turns out unreadable.
    TrackEventCacheDataQueue loaded;
    try {
        if (auto it = root.find("m_data"); it != root.end() && !it->is_null()) {
            if (!it->is_array()) return false;
            for (const Json& entry : *it) {
                auto data = std::make_unique<TrackEventCacheData>();
                ReadEntry(entry, *data);
                // A sound entry with unusable lists costs only itself, whereas Unreadable gives up
                // the whole text.
                if (const char* defect = Defect(*data)) {
                    AnalyticsDebug::LogError("Dropping the queued event '" + data->eventName +
                                             "': " + defect);
                    continue;
                }
                if (data->insertId.empty()) {
                    data->insertId = NewInsertId();
                    gave = true;
                }
                Entry loadedEntry{std::move(data), {}};
                // Must follow the insert id above, since the entry's text includes it. Entries
                // read from the older list names are thereby rewritten under the current ones.
                WriteEntryJson(loadedEntry);
                loaded.m_data.push_back(std::move(loadedEntry));
            }
        }
    } catch (const Unreadable&) {
        return false;
    }
    queue = std::move(loaded);
    if (gaveInsertIds) *gaveInsertIds = gave;
    return true;
}

TrackEventCacheDataQueue TrackEventCacheDataQueue::Load() {
    TrackEventCacheDataQueue queue;
    const std::string text = engine::Preferences().GetString(PREFS_KEY, "");
    bool gaveInsertIds = false;
    // Empty text means nothing is stored and is not reported. After a failed read the queue is
    // still empty and is returned that way.
    if (!text.empty() && !FromJson(text, queue, &gaveInsertIds)) {
        AnalyticsDebug::LogError("Saved data is corrupted, creating new Queue");
    }
    // Stored at once: an entry sent before the next save, and sent again after a crash, must come
    // with the same id both times.
    if (gaveInsertIds) queue.Save();
    return queue;
}

void TrackEventCacheDataQueue::Enqueue(const std::string& eventName, const ParameterMap* eventData,
                                       const ParameterMap* userDataDict, ETrackingEndpoint endPoint,
                                       const std::string& insertId) {
    Entry entry;
    // A pooled entry brings its lists and text buffer along, so their capacity is used again. Fill
    // overwrites all its fields, so nothing of the old event remains.
    if (!m_pool.empty()) {
        entry = std::move(m_pool.back());
        m_pool.pop_back();
    } else {
        entry.data = std::make_unique<TrackEventCacheData>();
    }
    entry.data->Fill(eventName, eventData, userDataDict, endPoint,
                     insertId.empty() ? NewInsertId() : insertId);
    // Has to come after Fill: the text is what Save stores, and later changes to the data would
    // not show in it.
    WriteEntryJson(entry);
    m_data.push_back(std::move(entry));
}

// The entry is parked in the pool, and the reference points into it. It stays valid until an
// Enqueue takes that entry for a new event, so finish with the result first. Growth of the pool
// does not move the data, which sits behind its own pointer.
TrackEventCacheData& TrackEventCacheDataQueue::Dequeue() {
    if (m_data.empty()) throw std::logic_error("Dequeue on an empty event queue");
    m_pool.push_back(std::move(m_data.front()));
    m_data.pop_front();
    return *m_pool.back().data;
}

std::string TrackEventCacheDataQueue::ToJson() const {
    std::string text;
    AppendJson(text);
    return text;
}

// The names written here are those ReadEntry looks for first, so the two must change together. The
// endpoint is stored as its number, so renumbering ETrackingEndpoint would change the meaning of
// stored entries.
void TrackEventCacheDataQueue::WriteEntryJson(Entry& entry) {
    // Written directly rather than through a JSON tree; the string keeps its capacity in the pool.
    const TrackEventCacheData& data = *entry.data;
    std::string& text = entry.json;
    text.clear();
    text.append("{\"eventName\":");
    JsonText::AppendString(text, data.eventName);
    AppendList(text, "m_eventDataKeys", data.m_eventDataKeys);
    AppendList(text, "m_eventDataValues", data.m_eventDataValues);
    AppendList(text, "m_userDataKeys", data.m_userDataKeys);
    AppendList(text, "m_userDataValues", data.m_userDataValues);
    text.append(",\"endPoint\":").append(std::to_string(static_cast<std::int32_t>(data.endPoint)));
    text.append(",\"insertId\":");
    JsonText::AppendString(text, data.insertId);
    text.push_back('}');
}

void TrackEventCacheDataQueue::AppendJson(std::string& text) const {
    // Reserves the full length in advance so the appends do not reallocate. The opening and
    // closing take 11 + 2 = 13 characters, within the 16, and the extra one per entry covers its
    // comma.
    std::size_t size = 16;
    for (const Entry& entry : m_data) size += entry.json.size() + 1;
    text.reserve(text.size() + size);
    text.append("{\"m_data\":[");
    for (std::size_t i = 0; i < m_data.size(); ++i) {
        if (i > 0) text.push_back(',');
        text.append(m_data[i].json);
    }
    text.append("]}");
}

void TrackEventCacheDataQueue::Save() const {
    // The text of a long queue is large; keeping one buffer spares a fresh allocation (and its page
    // faults) at every Save while a backlog drains.
    thread_local std::string text;
    text.clear();
    AppendJson(text);
    auto& store = engine::Preferences();
    // Replaces the whole stored document, so entries dequeued since the last Save disappear from
    // it here. Until then a restart would load them again, with the same insert ids.
    store.SetString(PREFS_KEY, text);
    store.Save();
}

}  // namespace MirelModules::Analytics
