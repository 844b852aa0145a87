/*
 * Feeds a recorded run back into a frame loop and decides whether it came out the same. The
 * constructor reads the file and schedules its input, Attach then hands the loop one recorded time
 * step per request, and Judge compares the results after the run. The count of steps handed out
 * links the last two: it tells Judge whether the replay reached its end.
 */
#include "drivers/ReplayPlay.h"

#include <cstdio>
#include <ostream>
#include <variant>

#include "engine/core/FrameLoop.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/platform/Preferences.h"

namespace game {

namespace {

std::string ShortDigest(const std::string& digest) { return digest.substr(0, 12); }

}  // namespace

// m_replay is read from m_path, not from the parameter, which has already been moved from. This
// relies on m_path being declared first in the class.
ReplayPlay::ReplayPlay(std::string path) : m_path(std::move(path)), m_replay(engine::ReadReplay(m_path)) {
    engine::ScheduleReplay(m_replay, m_input);
}

std::unique_ptr<engine::IPreferencesStore> ReplayPlay::OpenPreferences() const {
    auto store = engine::MakeMemoryPreferencesStore();
    for (const engine::PreferenceEntry& entry : m_replay.header.preferences) {
        if (const auto* number = std::get_if<int>(&entry.value)) {
            store->SetInt(entry.key, *number);
        } else {
            store->SetString(entry.key, std::get<std::string>(entry.value));
        }
    }
    return store;
}

// Checks version, then variant, then digest, and reports only the first difference. The digests
// are compared whole; only the message shortens them.
std::string ReplayPlay::Mismatch(const std::string& version, const std::string& variant,
                                 const std::string& digest) const {
    const engine::ReplayHeader& recorded = m_replay.header;
    if (recorded.version != version)
        return "it was recorded by version " + recorded.version + ", this is version " + version;
    if (recorded.variant != variant)
        return "it was recorded with configuration variant '" + recorded.variant +
               "', this run loaded variant '" + variant + "'";
    if (recorded.configDigest != digest)
        return "it was recorded against another configuration text of variant '" + variant + "' (digest " +
               ShortDigest(recorded.configDigest) + ", this run loaded " + ShortDigest(digest) + ")";
    return {};
}

void ReplayPlay::Attach(engine::FrameLoop& loop) {
    // The loop keeps a callback holding this object's address, so the object must outlive the
    // loop's use of it. With three recorded frames, three requests return steps and the fourth
    // returns nothing, leaving m_played at 3, the value Judge looks for.
    loop.SetDeltaSource([this]() -> std::optional<double> {
        if (m_played == m_replay.frames.size()) return std::nullopt;
        return m_replay.frames[m_played++].delta;
    });
}

void ReplayPlay::Judge(const std::vector<std::string>& lines, const std::string& finalState, double gameTime,
                       std::ostream& out, std::ostream& errors) {
    // Stopped before its last frame (the window closed, --frames): there is nothing to compare.
    if (m_played != m_replay.frames.size()) {
        // A run that stopped early counts as a success, and nothing is printed.
        m_verdict = 0;
        return;
    }
    m_verdict = Compare(lines, finalState, gameTime, out, errors);
}

int ReplayPlay::Compare(const std::vector<std::string>& lines, const std::string& finalState, double gameTime,
                        std::ostream& out, std::ostream& errors) const {
    const std::size_t frames = m_replay.frames.size();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", gameTime);
    // An incomplete recording only brings this notice; the frames and lines it does hold are still
    // compared below, and it can still end with 0.
    if (m_replay.truncated || !m_replay.end) {
        errors << "siegepath: the replay " << m_path
               << (m_replay.truncated ? " was cut off inside a frame" : " has no end line")
               << " (the recorded run did not end cleanly): played its " << frames << " whole frames, "
               << seconds << " s of game time\n";
    }
    std::vector<std::string> recorded;
    for (const engine::ReplayNote& note : m_replay.notes) recorded.push_back(note.text);
    if (lines != recorded) {
        errors << "siegepath: the replay went another way: it printed " << lines.size()
               << " level lines, the recorded run " << recorded.size() << "\n";
        // Only the first difference is shown, with "-" where the replay printed too few lines. If
        // the replay matched both of two recorded lines and added a third, the loop prints nothing
        // and only the counts above, 3 against 2, tell of it.
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            if (i >= lines.size() || lines[i] != recorded[i]) {
                errors << "  recorded: " << recorded[i]
                       << "\n  replayed: " << (i < lines.size() ? lines[i] : "-") << "\n";
                break;
            }
        }
        return 1;
    }
    // Without a recorded end state this test is skipped, and the message below claims only the
    // level lines.
    if (m_replay.end && *m_replay.end != finalState) {
        errors << "siegepath: the replay ended in another state\n  recorded: " << *m_replay.end
               << "\n  replayed: " << finalState << "\n";
        return 1;
    }
    out << "replay: " << frames << " frames, " << seconds << " s of game time, "
        << (m_replay.end ? "the same level lines and final state as recorded"
                         : "the same level lines as recorded")
        << "\n";
    return 0;
}

}  // namespace game
