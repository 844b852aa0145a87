#pragma once
// A replay: what a run needs to be played again frame by frame. A text file, one line a frame,
// written as the run goes:
//
//   siegepath-replay 1
//   version 1.0.0              the program that recorded it
//   seed 42                    the random generator's seed
//   variant A                  the configuration variant, and the SHA-256 of its text
//   config 3f2a...
//   drawn 1                    whether the run drew every frame (a replay draws when its
//                              recording did, so a window run's replay is drawn alike)
//   option army 50             a run option that shapes the game, %XX-escaped (the app's to apply)
//   pref i level 3             the preferences store at the start, a key a line, %XX-escaped
//   pref s legal%20terms yes
//   play
//   t0.016667 d0,120,300       a frame: its time step (left out: the one before), then its events
//   m0,121,302                 d/m/u finger,x,y = pointer down/move/up; k/K n = key n down/up;
//                              b/f = focus lost/gained; q = the window closed
//   > level 1: victory ...     a note the app wrote after the frame before (a level line)
//   = blue 4 red 0 ...         the end: the final state, written when the run ended cleanly
//
// Every line reaches the file with one write, so a run that crashes leaves every whole frame
// behind; a last line cut off in the middle is dropped on reading (Replay::truncated).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/platform/Preferences.h"

namespace engine {

struct ReplayHeader {
    std::string version;
    std::uint32_t seed = 0;
    std::string variant;
    std::string configDigest;
    bool drawn = true;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<PreferenceEntry> preferences;
};

struct ReplayFrame {
    double delta = 0.0;
    std::vector<InputEvent> events;
};

struct ReplayNote {
    // The note was written after this many frames.
    std::size_t afterFrames = 0;
    std::string text;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayNote> notes;
    // The final state the recorded run ended in; nullopt when it did not end cleanly.
    std::optional<std::string> end;
    // The file's last line was cut off while it was written (dropped).
    bool truncated = false;
};

// A file that is not a replay, is damaged, or is larger than a replay can be. The message names
// the line.
class ReplayFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplayWriter {
public:
    // Creates (or empties) the file and writes the header; throws std::runtime_error (also for a
    // header of more than kMaxReplayHeaderEntries options and preferences).
    ReplayWriter(const std::string& path, const ReplayHeader& header);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void WriteFrame(const ReplayFrame& frame);
    // A line of text without line breaks (they become blanks).
    void WriteNote(std::string_view text);
    void WriteEnd(std::string_view finalState);
    // False once a write failed or the replay is full (logged once); the run goes on unrecorded.
    bool Healthy() const { return m_fd >= 0 && !m_failed; }
    std::uint64_t BytesWritten() const { return m_bytes; }

private:
    void WriteLine(std::string line);
    // False (and the recording ended, said once) when one more of `what` would be too many.
    bool Room(std::size_t& count, std::size_t add, std::size_t limit, const char* what);

    int m_fd = -1;
    bool m_failed = false;
    std::optional<double> m_lastDelta;
    std::uint64_t m_bytes = 0;
    std::size_t m_frames = 0;
    std::size_t m_events = 0;
    std::size_t m_notes = 0;
};

// What one replay can hold. The writer stops recording at these (it says so once), and the reader
// refuses a file beyond them, naming the line: a file of blank lines is a file of empty frames,
// and memory is spent per frame, not per byte.
inline constexpr std::uintmax_t kMaxReplayBytes = 256u * 1024u * 1024u;
// About four and a half hours at 60 frames a second.
inline constexpr std::size_t kMaxReplayFrames = std::size_t{1} << 20;
inline constexpr std::size_t kMaxReplayEvents = std::size_t{1} << 21;
// Notes (one a level) and header lines (run options and preferences).
inline constexpr std::size_t kMaxReplayNotes = std::size_t{1} << 16;
inline constexpr std::size_t kMaxReplayHeaderEntries = std::size_t{1} << 14;

// Throws ReplayFormatError (std::runtime_error when the file cannot be read).
Replay ReadReplay(const std::string& path);
// The same for a text in memory (tests, fuzzing).
Replay ParseReplay(std::string_view text);

}  // namespace engine
