#pragma once
// The events the Amplitude sender has not had accepted yet, oldest first, kept in the preferences
// store so that a restart resumes them. Each event is one line of JSON in the service's form.
//
// The lines are stored in segments of SEGMENT_EVENTS under keys of their own ("<PREFS_KEY>_<n>"),
// so that adding an event rewrites one small segment and removing a sent batch deletes whole
// segments and rewrites at most one, never the whole backlog: a long backlog costs no more a frame
// than a short one. Only the segments a batch is taken from and the newest (where events join) are
// held in memory. Every segment is written whole, and the store commits a frame's writes together,
// so a kill leaves whole segments as of a frame's end; the key PREFS_KEY only remembers where to
// start looking, and loading checks it against what is there (a store that commits each write on
// its own may be cut between them).
//
// Writes are collected and made by Persist(), which the sender calls once a frame.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MirelModules::Analytics {

class AmplitudeOutbox {
public:
    static constexpr const char* PREFS_KEY = "Analytics_Amplitude_Outbox";
    static constexpr std::size_t SEGMENT_EVENTS = 25;

    // maxEvents: beyond it the oldest events are dropped (counted and logged).
    explicit AmplitudeOutbox(std::size_t maxEvents);

    // Takes up what an earlier run left in the store (the current engine::Preferences()).
    void Load();
    // Writes what changed since the last call.
    void Persist();

    std::size_t Count() const { return m_count; }
    // The bytes of the waiting lines (with a line break each): exact for what this run added, an
    // estimate for segments an earlier run left and that were not read yet.
    std::size_t Bytes() const { return m_bytes; }
    void Append(std::string line);
    // Up to `count` of the oldest events, oldest first; valid until the outbox changes.
    std::vector<const std::string*> Oldest(std::size_t count);
    // Removes the `count` oldest events.
    void RemoveOldest(std::size_t count);
    // Removes the events at these positions counted from the oldest (ascending).
    void RemoveAt(const std::vector<std::size_t>& positions);
    // Forgets every event, in the store too.
    void Clear();

    // Events dropped because the outbox was full, over this run. The sender compares it before and
    // after a batch: drops shift the positions of the events it sent.
    std::uint64_t DroppedOldest() const { return m_droppedOldest; }

private:
    struct Segment {
        std::vector<std::string> lines;
        bool dirty = false;
    };

    static std::string SegmentKey(std::uint64_t number);
    Segment& Loaded(std::uint64_t number);
    void AdvanceOverEmptyOldest();
    void DropOldest();
    void Forget(std::uint64_t number);
    void Removed(const std::string& line) { m_bytes -= std::min(m_bytes, line.size() + 1); }

    std::size_t m_maxEvents;
    std::uint64_t m_head = 0;  // the oldest segment
    std::uint64_t m_tail = 0;  // the newest: events join here
    std::size_t m_count = 0;
    std::size_t m_bytes = 0;
    std::map<std::uint64_t, Segment> m_loaded;
    // Emptied segments whose keys go at the next Persist.
    std::vector<std::uint64_t> m_deleted;
    std::string m_writtenPlace;  // what PREFS_KEY holds
    // Segments counted as full at load and not read since: [from, to).
    std::uint64_t m_assumedFullFrom = 0;
    std::uint64_t m_assumedFullTo = 0;
    std::uint64_t m_droppedOldest = 0;
    bool m_dropReported = false;
};

}  // namespace MirelModules::Analytics
