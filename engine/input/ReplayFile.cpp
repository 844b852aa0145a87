/*
 * Records a run's input as lines of text and reads them back into a Replay. A magic line and
 * header fields in a fixed order come first, then options and preferences up to "play", then one
 * line per frame, with "> " marking a note and "= " the end. ReplayWriter appends line by line and
 * gives up recording after a write error or a full limit; Reader checks the fields and throws
 * ReplayFormatError with the line number. Both sides carry the last time step from frame to frame,
 * so frames must be handled in order.
 */
#include "engine/input/ReplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "siegepath-replay 1";
// Bounds of what a recorded frame can hold; anything beyond is damage, never an allocation.
constexpr std::size_t kMaxEventsPerFrame = 4096;
constexpr double kMaxDelta = 60.0;
constexpr float kMaxCoordinate = 1.0e6f;
constexpr int kMaxFingerId = 1 << 20;

// Without a precision, to_chars gives the shortest text that reads back as the same value, so
// floats and doubles survive the round trip exactly, whatever the locale.
template <typename Number>
void AppendNumber(std::string& out, Number value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Leaves no space or line break in the result that a reader could take for a separator: "a b%"
// becomes "a%20b%25".
std::string Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte above 0x7f would be negative and give a wrong table index
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '%') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses Escape; nullopt when a '%' is not followed by two hex digits.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // In "a%4" the '%' is at 1 and only 2 characters remain, so it is refused before the
        // pointers below could pass the end.
        if (text.size() - i < 3) return std::nullopt;
        const auto result = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars stops at the first character that is no hex digit, so "%4G" ends one short
        // and is refused.
        if (result.ptr != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// These letters are part of the file format and ReadEvent maps them back, so both must change
// together. Case matters: 'k' is a key going down, 'K' one going up.
char EventLetter(InputEvent::Kind kind) {
    using Kind = InputEvent::Kind;
    switch (kind) {
        case Kind::PointerDown:
            return 'd';
        case Kind::PointerMove:
            return 'm';
        case Kind::PointerUp:
            return 'u';
        case Kind::KeyDown:
            return 'k';
        case Kind::KeyUp:
            return 'K';
        case Kind::FocusLost:
            return 'b';
        case Kind::FocusGained:
            return 'f';
        case Kind::Close:
            return 'q';
    }
    return '?';
}

// The data follows the letter directly: finger 0 going down at (12.5, 40) gives "d0,12.5,40".
// Focus and close events are the letter alone.
void AppendEvent(std::string& out, const InputEvent& event) {
    out += EventLetter(event.kind);
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp:
            AppendNumber(out, event.fingerId);
            out += ',';
            AppendNumber(out, event.position.x);
            out += ',';
            AppendNumber(out, event.position.y);
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            // The key is stored as its number in the enum, Key::Left as 4, so reordering Key would
            // change what recorded files mean.
            AppendNumber(out, static_cast<int>(event.key));
            break;
        default:
            break;
    }
}

// A line break inside a text would start a new record for the reader, so it becomes a space.
// Unlike Escape, this cannot be undone.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

// --- reading ---

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // After the header, a line's prefix decides what it is; whatever is neither a note nor the end
    // is read as a frame, even an empty line.
    Replay Read() {
        Replay replay;
        ReadHeader(replay.header);
        // Lives across the loop because a frame without a time step takes the one before it.
        std::optional<double> delta;
        while (auto line = NextLine(replay.truncated)) {
            if (line->starts_with("> ")) {
                if (replay.notes.size() >= kMaxReplayNotes) Fail(TooMany("notes", kMaxReplayNotes));
                // A note is tied to the number of frames read before it: after three frames it
                // gets 3, the index of the next frame.
                replay.notes.push_back({replay.frames.size(), std::string(line->substr(2))});
            } else if (line->starts_with("= ")) {
                replay.end = std::string(line->substr(2));
            } else {
                if (replay.end) Fail("a frame after the end line");
                if (replay.frames.size() >= kMaxReplayFrames) Fail(TooMany("frames", kMaxReplayFrames));
                replay.frames.push_back(ReadFrame(*line, delta));
                // The total is tested after the frame is added; ReadFrame's own bound limits the
                // overshoot to one frame's events.
                m_events += replay.frames.back().events.size();
                if (m_events > kMaxReplayEvents) Fail(TooMany("input events", kMaxReplayEvents));
            }
        }
        // An end line with a cut-off line behind it does not count, so a truncated replay has no
        // end.
        if (replay.truncated && replay.end) replay.end.reset();
        return replay;
    }

private:
    static std::string TooMany(const char* what, std::size_t limit) {
        return std::string("more ") + what + " than a replay holds (" + std::to_string(limit) + ")";
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayFormatError("line " + std::to_string(m_line) + ": " + what);
    }

    // The next whole line; nullopt at the end. A last line without its line break was cut off
    // while it was written: it is dropped and `truncated` set.
    std::optional<std::string_view> NextLine(bool& truncated) {
        if (m_at >= m_text.size()) return std::nullopt;
        const std::size_t end = m_text.find('\n', m_at);
        // Counted before the line is examined, so Fail names the line being read, starting from 1.
        ++m_line;
        if (end == std::string_view::npos) {
            truncated = true;
            m_at = m_text.size();
            return std::nullopt;
        }
        const std::string_view line = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        return line;
    }

    // The name must be followed by a space, and the rest of the line is the value, which may be
    // empty. The size is tested before the character behind the name is read.
    std::string_view HeaderLine(std::string_view field) {
        bool cut = false;
        const auto line = NextLine(cut);
        if (!line) Fail("the file ends inside its header, before \"" + std::string(field) + "\"");
        if (!line->starts_with(field) || line->size() <= field.size() || (*line)[field.size()] != ' ')
            Fail("expected \"" + std::string(field) + " ...\"");
        return line->substr(field.size() + 1);
    }

    void ReadHeader(ReplayHeader& header) {
        // A header that stops in the middle of a line fails just like one that stops between
        // lines, so this flag is not looked at.
        bool cut = false;
        const auto magic = NextLine(cut);
        if (!magic || *magic != kMagic) {
            // An empty file yields no line and leaves the counter at 0, so the number is set here.
            m_line = 1;
            Fail("not a replay file (it does not start with \"" + std::string(kMagic) + "\")");
        }
        header.version = std::string(HeaderLine("version"));
        const std::string_view seed = HeaderLine("seed");
        if (!ParseWhole(seed, header.seed)) Fail("the seed is not a number from 0 to 4294967295");
        header.variant = std::string(HeaderLine("variant"));
        header.configDigest = std::string(HeaderLine("config"));
        const std::string_view drawn = HeaderLine("drawn");
        if (drawn != "0" && drawn != "1") Fail("\"drawn\" is 0 or 1");
        header.drawn = drawn == "1";
        while (true) {
            const auto line = NextLine(cut);
            if (!line) Fail("the file ends inside its header, before \"play\"");
            if (*line == "play") break;
            // Options and preferences share one limit, the same sum that the ReplayWriter
            // constructor tests.
            if (header.options.size() + header.preferences.size() >= kMaxReplayHeaderEntries)
                Fail(TooMany("options and preferences", kMaxReplayHeaderEntries));
            if (line->starts_with("option ")) {
                header.options.push_back(ReadOption(line->substr(7)));
                continue;
            }
            if (!line->starts_with("pref ")) Fail("expected \"option ...\", \"pref ...\" or \"play\"");
            header.preferences.push_back(ReadPreference(line->substr(5)));
        }
    }

    std::pair<std::string, std::string> ReadOption(std::string_view rest) {
        // Escape leaves no space in a name, so the first space ends it.
        const auto nameEnd = rest.find(' ');
        if (nameEnd == std::string_view::npos) Fail("an option needs a name and a value");
        const auto name = Unescape(rest.substr(0, nameEnd));
        const auto value = Unescape(rest.substr(nameEnd + 1));
        if (!name || !value) Fail("an option with a broken %-escape");
        return {*name, *value};
    }

    PreferenceEntry ReadPreference(std::string_view rest) {
        const auto kindEnd = rest.find(' ');
        // A missing first space is passed on as npos, since searching from npos + 1 would wrap
        // round to 0. In "i volume 7" the kind ends at 1 and the key at 8.
        const auto keyEnd = kindEnd == std::string_view::npos ? kindEnd : rest.find(' ', kindEnd + 1);
        if (keyEnd == std::string_view::npos) Fail("a preference needs a kind, a key and a value");
        const std::string_view kind = rest.substr(0, kindEnd);
        const auto key = Unescape(rest.substr(kindEnd + 1, keyEnd - kindEnd - 1));
        const std::string_view value = rest.substr(keyEnd + 1);
        if (!key) Fail("a preference key with a broken %-escape");
        if (kind == "i") {
            int number = 0;
            if (!ParseWhole(value, number)) Fail("an integer preference that is not an int");
            return {*key, number};
        }
        if (kind != "s") Fail("a preference of an unknown kind \"" + std::string(kind) + "\"");
        const auto text = Unescape(value);
        if (!text) Fail("a preference value with a broken %-escape");
        return {*key, *text};
    }

    // The whole text must be the number. from_chars skips no blanks and takes no '+', and it
    // reports a value too large for Number in ec, so "7 " and "+7" are both refused.
    template <typename Number>
    static bool ParseWhole(std::string_view text, Number& value) {
        if (text.empty()) return false;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        return result.ec == std::errc() && result.ptr == text.data() + text.size();
    }

    ReplayFrame ReadFrame(std::string_view line, std::optional<double>& lastDelta) {
        ReplayFrame frame;
        bool first = true;
        std::size_t at = 0;
        // With <=, a trailing space yields one last empty token, which is refused below. An empty
        // line also yields one; it stands for a frame without events whose time step is unchanged.
        while (at <= line.size()) {
            std::size_t end = line.find(' ', at);
            if (end == std::string_view::npos) end = line.size();
            const std::string_view token = line.substr(at, end - at);
            at = end + 1;
            if (token.empty()) {
                if (line.empty()) break;
                Fail("an empty field in a frame");
            }
            // A time step counts only as the first field; a later 't' goes to ReadEvent, which
            // refuses it.
            if (first && token[0] == 't') {
                double delta = 0.0;
                // from_chars also accepts "inf" and "nan", and a NaN would slip through both
                // comparisons, so isfinite is needed.
                if (!ParseWhole(token.substr(1), delta) || !std::isfinite(delta) || delta < 0.0 ||
                    delta > kMaxDelta)
                    Fail("a time step that is not a number of seconds from 0 to 60");
                lastDelta = delta;
            } else {
                if (frame.events.size() >= kMaxEventsPerFrame)
                    Fail("more input events in a frame than can be");
                frame.events.push_back(ReadEvent(token));
            }
            first = false;
        }
        if (!lastDelta) Fail("the first frame has no time step");
        frame.delta = *lastDelta;
        return frame;
    }

    InputEvent ReadEvent(std::string_view token) {
        using Kind = InputEvent::Kind;
        // ReadFrame has refused empty fields, so there is a first character to read.
        const std::string_view rest = token.substr(1);
        switch (token[0]) {
            case 'd':
                return ReadPointer(Kind::PointerDown, rest);
            case 'm':
                return ReadPointer(Kind::PointerMove, rest);
            case 'u':
                return ReadPointer(Kind::PointerUp, rest);
            case 'k':
            case 'K': {
                int key = 0;
                // Key::Other serves as the upper bound, so it must stay the last enumerator. The
                // range is tested before the number is cast to a Key.
                if (!ParseWhole(rest, key) || key < 0 || key > static_cast<int>(Key::Other))
                    Fail("an unknown key \"" + std::string(rest) + "\"");
                return InputEvent::OfKey(token[0] == 'k' ? Kind::KeyDown : Kind::KeyUp,
                                         static_cast<Key>(key));
            }
            case 'b':
            case 'f':
            case 'q':
                if (!rest.empty()) Fail("an unknown input event \"" + std::string(token) + "\"");
                return InputEvent::Of(token[0] == 'b'   ? Kind::FocusLost
                                      : token[0] == 'f' ? Kind::FocusGained
                                                        : Kind::Close);
            default:
                Fail("an unknown input event \"" + std::string(token) + "\"");
        }
    }

    InputEvent ReadPointer(InputEvent::Kind kind, std::string_view rest) {
        const auto comma1 = rest.find(',');
        const auto comma2 = comma1 == std::string_view::npos ? comma1 : rest.find(',', comma1 + 1);
        int finger = 0;
        float x = 0.0f;
        float y = 0.0f;
        // The missing comma is tested first, so the slices after it are cut at real positions. A
        // third comma would end up in the text of y and make its parse fail.
        if (comma2 == std::string_view::npos || !ParseWhole(rest.substr(0, comma1), finger) ||
            !ParseWhole(rest.substr(comma1 + 1, comma2 - comma1 - 1), x) ||
            !ParseWhole(rest.substr(comma2 + 1), y))
            Fail("a pointer event that is not finger,x,y");
        if (finger < 0 || finger > kMaxFingerId || !std::isfinite(x) || !std::isfinite(y) ||
            std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate)
            Fail("a pointer event outside the screen's range");
        return InputEvent::Pointer(kind, finger, {x, y});
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_line = 0;
    std::size_t m_events = 0;
};

}  // namespace

// Writes the header in the order ReadHeader expects. Option and preference texts are escaped,
// while the single-value fields run to the end of their line and only lose line breaks.
ReplayWriter::ReplayWriter(const std::string& path, const ReplayHeader& header) {
    // Tested before the file is opened, because O_TRUNC would already have emptied an existing
    // one.
    if (header.options.size() + header.preferences.size() > kMaxReplayHeaderEntries)
        throw std::runtime_error("Cannot record the replay " + path +
                                 ": more options and preferences than a " + "replay holds (" +
                                 std::to_string(kMaxReplayHeaderEntries) + ")");
    // O_APPEND puts each write at the end of the file, and O_CLOEXEC keeps the descriptor out of
    // programs started through exec.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (m_fd < 0) throw std::runtime_error("Cannot write the replay " + path + ": " + std::strerror(errno));
    std::string text(kMagic);
    text += "\nversion " + OneLine(header.version) + "\nseed " + std::to_string(header.seed) + "\nvariant " +
            OneLine(header.variant) + "\nconfig " + OneLine(header.configDigest) + "\ndrawn " +
            (header.drawn ? "1" : "0") + "\n";
    for (const auto& [name, value] : header.options)
        text += "option " + Escape(name) + " " + Escape(value) + "\n";
    for (const PreferenceEntry& entry : header.preferences) {
        if (const auto* number = std::get_if<int>(&entry.value)) {
            text += "pref i " + Escape(entry.key) + " " + std::to_string(*number) + "\n";
        } else {
            text += "pref s " + Escape(entry.key) + " " + Escape(std::get<std::string>(entry.value)) + "\n";
        }
    }
    // WriteLine adds the line break, so none belongs here.
    text += "play";
    WriteLine(std::move(text));
}

ReplayWriter::~ReplayWriter() {
    if (m_fd >= 0) ::close(m_fd);
}

// Calls write() without a buffer in between, so lines already written stay in the file if the
// process dies. A failure partway leaves a line without its break, which the reader drops as cut
// off.
void ReplayWriter::WriteLine(std::string line) {
    if (!Healthy()) return;
    line += '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t wrote = ::write(m_fd, line.data() + done, line.size() - done);
        // A signal may interrupt the call before anything is written; the same bytes are then
        // tried again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            m_failed = true;
            Log::Error(std::string("Could not write the replay: ") + std::strerror(errno) +
                       "; the rest of the run is not recorded");
            return;
        }
        // write() may take only part of the line, so the loop goes on from the first byte not yet
        // written.
        done += static_cast<std::size_t>(wrote);
    }
    m_bytes += line.size();
}

// Reserves space for `add` more items under a limit. Running out marks the whole recording as
// failed, since frames after a gap would no longer match the run.
bool ReplayWriter::Room(std::size_t& count, std::size_t add, std::size_t limit, const char* what) {
    if (!Healthy()) return false;
    // count never exceeds limit, so the subtraction cannot wrap, whereas count + add could. With a
    // limit of 10 and a count of 8, adding 2 fits and adding 3 does not.
    if (add <= limit - count) {
        count += add;
        return true;
    }
    m_failed = true;
    Log::Error(std::string("The replay is full (it holds ") + std::to_string(limit) + " " + what +
               "); the rest of the run is not recorded");
    return false;
}

void ReplayWriter::WriteFrame(const ReplayFrame& frame) {
    if (!Room(m_frames, 1, kMaxReplayFrames, "frames") ||
        !Room(m_events, frame.events.size(), kMaxReplayEvents, "input events"))
        return;
    std::string line;
    // The comparison is exact, so any change of the step is written. Two frames of 0.016 seconds
    // without events give "t0.016" and then an empty line.
    if (!m_lastDelta || *m_lastDelta != frame.delta) {
        line += 't';
        AppendNumber(line, frame.delta);
        m_lastDelta = frame.delta;
    }
    for (const InputEvent& event : frame.events) {
        if (!line.empty()) line += ' ';
        AppendEvent(line, event);
    }
    // Written even when empty, because the line itself is what counts as the frame.
    WriteLine(std::move(line));
}

void ReplayWriter::WriteNote(std::string_view text) {
    if (Room(m_notes, 1, kMaxReplayNotes, "notes")) WriteLine("> " + OneLine(text));
}

// The end line has no limit of its own, so it needs no call to Room.
void ReplayWriter::WriteEnd(std::string_view finalState) { WriteLine("= " + OneLine(finalState)); }

Replay ParseReplay(std::string_view text) { return Reader(text).Read(); }

// Trouble reaching the file gives std::runtime_error; a file too large or with bad content gives
// ReplayFormatError.
Replay ReadReplay(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error("Cannot read the replay " + path + ": " + error.message());
    // Tested before the text is allocated, so an oversized file costs no memory.
    if (size > kMaxReplayBytes)
        throw ReplayFormatError("The replay " + path + " is larger than a replay can be (" +
                                std::to_string(size) + " bytes)");
    // Read into a text of the file's size: no second copy of a large file.
    std::string text(static_cast<std::size_t>(size), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank since its size was taken stops at its end, which is accepted; a failed
    // open or read sets no eof and is reported.
    if (!in && !in.eof()) throw std::runtime_error("Cannot read the replay " + path);
    // Cuts off the zero bytes that a short read left unfilled, which would otherwise be parsed as
    // text.
    text.resize(static_cast<std::size_t>(in.gcount()));
    try {
        return ParseReplay(text);
    } catch (const ReplayFormatError& failure) {
        // The parser knows only line numbers, so the path is added here around its message.
        throw ReplayFormatError("The replay " + path + " is damaged: " + failure.what());
    }
}

}  // namespace engine
