/*
 * Keeps a queue of event lines in numbered segments from m_head to m_tail, some in memory and the
 * rest in the store. Load finds that range, Append fills the newest segment and opens the next,
 * and removals use up segments from the oldest on. Changes are only marked as dirty or listed for
 * deletion until Persist writes them, while Clear goes to the store at once. m_count includes
 * segments not read yet, which count as full until Loaded reads them and corrects the total.
 */
#include "modules/analytics/AmplitudeOutbox.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::Analytics {

namespace {

// Moves `at` past the number, so two calls on "3 7" give 3 and then 7. Absent or unreadable text
// gives 0, which makes an empty place mean segment 0 for both ends.
std::uint64_t ReadNumber(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::uint64_t number = 0;
    const auto result = std::from_chars(text.data() + at, text.data() + text.size(), number);
    at = static_cast<std::size_t>(result.ptr - text.data());
    return result.ec == std::errc() ? number : 0;
}

// A line is written whole or not at all; what does not look like one JSON object cannot be sent.
// (A full parse of every line would cost more than a frame's share for a long backlog.)
bool LooksLikeAnEvent(std::string_view line) {
    return line.size() >= 2 && line.front() == '{' && line.back() == '}';
}

}  // namespace

// A limit of 0 is raised to 1; otherwise Append would drop each event it had just added.
AmplitudeOutbox::AmplitudeOutbox(std::size_t maxEvents) : m_maxEvents(std::max<std::size_t>(maxEvents, 1)) {}

std::string AmplitudeOutbox::SegmentKey(std::uint64_t number) {
    return std::string(PREFS_KEY) + "_" + std::to_string(number);
}

void AmplitudeOutbox::Load() {
    m_loaded.clear();
    m_deleted.clear();
    const auto& store = engine::Preferences();
    m_writtenPlace = store.GetString(PREFS_KEY, "");
    std::size_t at = 0;
    m_head = ReadNumber(m_writtenPlace, at);
    // Keeps the newest segment from lying before the oldest, whatever the stored text says.
    m_tail = std::max(m_head, ReadNumber(m_writtenPlace, at));
    // The place is written after the segments: a kill may have left newer segments than it names,
    // or older ones already gone.
    while (store.HasKey(SegmentKey(m_tail + 1))) ++m_tail;
    while (m_head < m_tail && !store.HasKey(SegmentKey(m_head))) ++m_head;
    // Segments between the oldest and the newest are full: they were closed when they filled, and
    // events leave only from the oldest. They are counted so without reading them.
    m_count = m_tail > m_head ? static_cast<std::size_t>(m_tail - m_head - 1) * SEGMENT_EVENTS : 0;
    // With m_head 3 and m_tail 7, segments 4 to 6 count as 75 events and the range is [4, 7). With
    // a single segment the range is empty.
    m_assumedFullFrom = m_head + 1;
    m_assumedFullTo = m_tail;  // exclusive
    // The two ends may be partly filled, so they are read and counted exactly. Both lie outside
    // the assumed range, so Loaded makes no correction for them.
    m_count += Loaded(m_head).lines.size();
    if (m_tail != m_head) m_count += Loaded(m_tail).lines.size();
    std::size_t loadedLines = 0;
    m_bytes = 0;
    for (const auto& [number, segment] : m_loaded) {
        loadedLines += segment.lines.size();
        for (const auto& line : segment.lines) m_bytes += line.size() + 1;
    }
    // Unread lines are taken to be as long as the average read one: 40 read lines of 8000 bytes
    // give 200 each, so 75 unread lines add 15000. The check also avoids a division by zero.
    if (loadedLines > 0) m_bytes += (m_count - loadedLines) * (m_bytes / loadedLines);
    if (m_count > 0)
        AnalyticsDebug::Log("Unsent Amplitude events from an earlier run: " + std::to_string(m_count));
}

// Reads a segment from the store on first use; an absent key gives an empty one. The map does not
// move its elements, so references to other segments survive the insertion, which Oldest needs for
// the pointers it collects.
AmplitudeOutbox::Segment& AmplitudeOutbox::Loaded(std::uint64_t number) {
    if (auto found = m_loaded.find(number); found != m_loaded.end()) return found->second;
    Segment segment;
    const std::string text = engine::Preferences().GetString(SegmentKey(number), "");
    std::size_t damaged = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (LooksLikeAnEvent(line))
            segment.lines.emplace_back(line);
        else if (!line.empty())
            ++damaged;
        start = end + 1;
    }
    if (damaged > 0) {
        AnalyticsDebug::LogError("Dropping " + std::to_string(damaged) +
                                 " stored Amplitude events that cannot be read");
        // Makes the next Persist store the segment without the damaged lines.
        segment.dirty = true;
    }
    if (number >= m_assumedFullFrom && number < m_assumedFullTo) {
        // Counted as full at load; from now on counted as it is.
        m_count = m_count - SEGMENT_EVENTS + segment.lines.size();
        // Moving the start past this number is right only because unread segments are reached in
        // ascending order; skipping one would leave its assumed count uncorrected. A segment that
        // Persist unloaded and that is read again lies below the range, so it is not corrected
        // twice.
        m_assumedFullFrom = number + 1;
    }
    return m_loaded.emplace(number, std::move(segment)).first->second;
}

void AmplitudeOutbox::Append(std::string line) {
    Segment* tail = &Loaded(m_tail);
    if (tail->lines.size() >= SEGMENT_EVENTS) {
        ++m_tail;
        // Creates the new segment empty, without reading the store. The full one stays in memory
        // until Persist has written it.
        tail = &m_loaded[m_tail];
    }
    // The size is taken before the move below empties the line.
    m_bytes += line.size() + 1;
    tail->lines.push_back(std::move(line));
    tail->dirty = true;
    ++m_count;
    while (m_count > m_maxEvents) DropOldest();
}

// The pointers lead into the loaded segments. Persist ends their validity too, since it unloads
// the segments between the oldest and the newest.
std::vector<const std::string*> AmplitudeOutbox::Oldest(std::size_t count) {
    AdvanceOverEmptyOldest();
    std::vector<const std::string*> lines;
    lines.reserve(std::min(count, m_count));
    for (std::uint64_t number = m_head; number <= m_tail && lines.size() < count; ++number) {
        for (const auto& line : Loaded(number).lines) {
            if (lines.size() == count) break;
            lines.push_back(&line);
        }
    }
    return lines;
}

// Works through whole segments from the oldest. Removing 30 with 10 lines in the oldest takes
// those 10, forgets that segment, then takes 20 of the next one's 25 and leaves 5.
void AmplitudeOutbox::RemoveOldest(std::size_t count) {
    while (count > 0) {
        Segment& head = Loaded(m_head);
        const std::size_t taken = std::min(count, head.lines.size());
        if (taken > 0) {
            for (std::size_t i = 0; i < taken; ++i) Removed(head.lines[i]);
            head.lines.erase(head.lines.begin(), head.lines.begin() + static_cast<std::ptrdiff_t>(taken));
            head.dirty = true;
            m_count -= taken;
            count -= taken;
        }
        // The newest segment is kept even when empty, because events join there. This also ends
        // the loop when `count` exceeds what is waiting.
        if (!head.lines.empty() || m_head == m_tail) break;
        Forget(m_head);
        ++m_head;
    }
    // Once there is room again, a later overflow is worth a new warning.
    if (m_count < m_maxEvents) m_dropReported = false;
    AdvanceOverEmptyOldest();
}

// Positions refer to the queue as it was before the call and must ascend without repeats. With
// segments of 25, positions 3, 24 and 26 become 3 and 24 in the first segment and 1 in the second.
void AmplitudeOutbox::RemoveAt(const std::vector<std::size_t>& positions) {
    auto next = positions.begin();
    std::size_t offset = 0;  // of the segment's first event, counted as before the removal
    std::size_t removed = 0;
    for (std::uint64_t number = m_head; number <= m_tail && next != positions.end(); ++number) {
        Segment& segment = Loaded(number);
        const std::size_t size = segment.lines.size();
        std::vector<std::size_t> here;
        for (; next != positions.end() && *next < offset + size; ++next) here.push_back(*next - offset);
        // Erasing from the back keeps the smaller indexes of this segment valid.
        for (auto it = here.rbegin(); it != here.rend(); ++it) {
            Removed(segment.lines[*it]);
            segment.lines.erase(segment.lines.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        if (!here.empty()) segment.dirty = true;
        removed += here.size();
        // Uses the size from before the erasures, to match how the positions were counted.
        offset += size;
    }
    m_count -= removed;
    if (m_count < m_maxEvents) m_dropReported = false;
    AdvanceOverEmptyOldest();
}

void AmplitudeOutbox::AdvanceOverEmptyOldest() {
    while (m_head < m_tail && Loaded(m_head).lines.empty()) {
        Forget(m_head);
        ++m_head;
    }
}

// Only memory is changed here; the key stays in the store until the next Persist.
void AmplitudeOutbox::Forget(std::uint64_t number) {
    m_loaded.erase(number);
    m_deleted.push_back(number);
}

void AmplitudeOutbox::DropOldest() {
    AdvanceOverEmptyOldest();
    if (Loaded(m_head).lines.empty()) return;
    // RemoveOldest may reset the flag if the count falls below the limit. Restoring it keeps a run
    // of drops to a single warning.
    const bool reported = m_dropReported;
    RemoveOldest(1);
    m_dropReported = reported;
    ++m_droppedOldest;
    if (!std::exchange(m_dropReported, true)) {
        AnalyticsDebug::LogWarning("Unsent Amplitude events reached their limit of " +
                                   std::to_string(m_maxEvents) + ": the oldest are dropped (" +
                                   std::to_string(m_droppedOldest) + " dropped in this run so far)");
    }
}

// Clean segments are not rewritten, and a dirty one that has become empty loses its key. The place
// goes last, the order Load expects when it looks for segments beyond the recorded ones.
void AmplitudeOutbox::Persist() {
    auto& store = engine::Preferences();
    for (const std::uint64_t number : m_deleted) store.DeleteKey(SegmentKey(number));
    m_deleted.clear();
    std::string text;
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
        auto& [number, segment] = *it;
        if (segment.dirty) {
            if (segment.lines.empty()) {
                store.DeleteKey(SegmentKey(number));
            } else {
                text.clear();
                for (const auto& line : segment.lines) text.append(line).push_back('\n');
                store.SetString(SegmentKey(number), text);
            }
            segment.dirty = false;
        }
        // Segments other than the oldest and the newest wait in the store only.
        if (number != m_head && number != m_tail)
            it = m_loaded.erase(it);
        else
            ++it;
    }
    const std::string place = std::to_string(m_head) + " " + std::to_string(m_tail);
    if (place != m_writtenPlace) {
        store.SetString(PREFS_KEY, place);
        m_writtenPlace = place;
    }
}

void AmplitudeOutbox::Clear() {
    auto& store = engine::Preferences();
    // Deletes by number, so segments that were never read go as well. Keys already forgotten but
    // still awaiting deletion lie before m_head and need the second loop.
    for (std::uint64_t number = m_head; number <= m_tail; ++number) store.DeleteKey(SegmentKey(number));
    for (const std::uint64_t number : m_deleted) store.DeleteKey(SegmentKey(number));
    store.DeleteKey(PREFS_KEY);
    m_loaded.clear();
    m_deleted.clear();
    // What an absent place reads as: nothing is written until the outbox grows past one segment.
    m_writtenPlace = "0 0";
    // Numbering starts again at 0. m_droppedOldest is left alone, as it counts over the whole run.
    m_head = m_tail = 0;
    m_count = 0;
    m_bytes = 0;
    m_dropReported = false;
    m_assumedFullFrom = m_assumedFullTo = 0;
}

}  // namespace MirelModules::Analytics
