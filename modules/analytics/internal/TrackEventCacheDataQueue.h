#pragma once
// The first-in, first-out queue of events that may not be sent yet, written to the preferences
// store (and flushed) at every Save so that it survives a restart. Entries taken out are pooled
// and reused, so steady queueing and sending make no new entries.
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/analytics/internal/TrackEventCacheData.h"

namespace MirelModules::Analytics {

class TrackEventCacheDataQueue {
public:
    static constexpr const char* PREFS_KEY = "Analytics_Events_To_Track";

    // The stored queue, or a new empty one (the stored text is left as it is until the next Save).
    static TrackEventCacheDataQueue Load();
    // The same from a stored text; false when it cannot be read as a queue. An entry without an
    // insert id (stored before they existed) is given a new one; `gaveInsertIds` tells whether any
    // was, so that the caller stores them before the first of those entries can be sent.
    static bool FromJson(std::string_view text, TrackEventCacheDataQueue& queue,
                         bool* gaveInsertIds = nullptr);

    std::size_t Count() const { return m_data.size(); }
    // insertId is the id the event was raised with (NewInsertId when the caller has none).
    void Enqueue(const std::string& eventName, const ParameterMap* eventData,
                 const ParameterMap* userDataDict, ETrackingEndpoint endPoint,
                 const std::string& insertId = {});
    // The oldest entry, moved to the pool. It stays valid until the next Enqueue, which may reuse it.
    // The queue must not be empty (std::logic_error).
    TrackEventCacheData& Dequeue();

    std::string ToJson() const;
    // Writes the whole queue under PREFS_KEY and forces the store to disk.
    void Save() const;

private:
    // A queued event with its stored form, written once when it joins the queue: the whole queue
    // is rewritten at every Save while a backlog drains, and an entry does not change while queued.
    struct Entry {
        std::unique_ptr<TrackEventCacheData> data;
        std::string json;
    };

    static void WriteEntryJson(Entry& entry);
    void AppendJson(std::string& text) const;

    std::deque<Entry> m_data;
    std::vector<Entry> m_pool;
};

}  // namespace MirelModules::Analytics
