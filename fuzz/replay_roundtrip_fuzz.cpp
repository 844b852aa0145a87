// Replays written and read back: any run the recorder can meet (header texts of any bytes, frames of
// any events within the recorder's range, notes, an end) reads back as it was written, texts with
// line breaks as the writer documents them (each break a blank).
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/input/ReplayFile.h"

namespace {

using engine::InputEvent;
using Kind = InputEvent::Kind;

// Gives the form a text should have after a round trip. Each break character becomes its own
// blank, so the length never changes: "a\r\nb" turns into "a", two blanks and "b".
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// Kinds are drawn from 0 up to Close, so a kind placed after Close in the enum would never be
// generated.
InputEvent AnEvent(FuzzedDataProvider& in) {
    const auto kind = static_cast<Kind>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(Kind::Close)));
    switch (kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp:
            // The coordinates are finite by construction. A NaN would differ from itself in Same
            // and fail a correct round trip.
            return InputEvent::Pointer(kind, in.ConsumeIntegralInRange<int>(0, 1 << 20),
                                       {in.ConsumeFloatingPointInRange<float>(-1.0e6f, 1.0e6f),
                                        in.ConsumeFloatingPointInRange<float>(-1.0e6f, 1.0e6f)});
        case Kind::KeyDown:
        case Kind::KeyUp:
            return InputEvent::OfKey(kind, static_cast<engine::Key>(in.ConsumeIntegralInRange<int>(
                                               0, static_cast<int>(engine::Key::Other))));
        default:
            return InputEvent::Of(kind);
    }
}

// Floats are compared exactly, so the file has to carry enough digits to restore the very same
// value. Position, finger and key are compared for every kind, including kinds that don't use
// them.
bool Same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.fingerId == b.fingerId && a.position.x == b.position.x &&
           a.position.y == b.position.y && a.key == b.key;
}

// The process id keeps fuzzers running side by side off each other's file. Within one process
// every input uses the same path, so a run must be read back before the next one is written.
const std::string& ScratchFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("replay_roundtrip_fuzz_" + std::to_string(::getpid())))
            .string();
    return path;
}

engine::ReplayHeader AHeader(FuzzedDataProvider& in) {
    engine::ReplayHeader header;
    header.version = in.ConsumeRandomLengthString(64);
    header.seed = in.ConsumeIntegral<std::uint32_t>();
    header.variant = in.ConsumeRandomLengthString(32);
    header.configDigest = in.ConsumeRandomLengthString(64);
    header.drawn = in.ConsumeBool();
    // Nothing filters the keys here or in the preferences below, so empty and repeated ones occur
    // and must come back in the same order.
    for (int i = in.ConsumeIntegralInRange<int>(0, 4); i > 0; --i)
        header.options.emplace_back(in.ConsumeRandomLengthString(16), in.ConsumeRandomLengthString(32));
    for (int i = in.ConsumeIntegralInRange<int>(0, 6); i > 0; --i) {
        std::string key = in.ConsumeRandomLengthString(24);
        if (in.ConsumeBool()) {
            header.preferences.push_back({std::move(key), in.ConsumeIntegral<int>()});
        } else {
            header.preferences.push_back({std::move(key), in.ConsumeRandomLengthString(48)});
        }
    }
    return header;
}

// Writes a run made of the input's choices; the replay it should read back as.
engine::Replay WriteARun(FuzzedDataProvider& in, const std::string& path) {
    engine::Replay written;
    written.header = AHeader(in);
    engine::ReplayWriter writer(path, written.header);
    // Each turn takes at least one byte for the draw below, so the loop ends even when it yields
    // only notes, which don't count towards the 200 frames.
    while (in.remaining_bytes() > 0 && written.frames.size() < 200) {
        if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
            const std::string note = in.ConsumeRandomLengthString(40);
            writer.WriteNote(note);
            // A note is placed by the number of frames written before it: one written after two
            // frames is expected back with 2.
            written.notes.push_back({written.frames.size(), OneLine(note)});
            continue;
        }
        engine::ReplayFrame frame;
        // Reusing the previous delta makes runs of equal deltas common, which independent draws
        // would hardly ever give. The bool is consumed even for the first frame, where there is no
        // previous delta to reuse.
        frame.delta = in.ConsumeBool() && !written.frames.empty()
                          ? written.frames.back().delta
                          : in.ConsumeFloatingPointInRange<double>(0.0, 60.0);
        for (int i = in.ConsumeIntegralInRange<int>(0, 6); i > 0; --i) frame.events.push_back(AnEvent(in));
        // Written before the move below, which leaves the frame's events unspecified.
        writer.WriteFrame(frame);
        written.frames.push_back(std::move(frame));
    }
    if (in.ConsumeBool()) {
        const std::string end = in.ConsumeRandomLengthString(40);
        writer.WriteEnd(end);
        written.end = OneLine(end);
    }
    // Asked after the last write, so trouble the writer reports stops the run here instead of
    // showing up later as a mismatch.
    if (!writer.Healthy()) std::abort();
    return written;
}

// The argument order matters, because only the written side is folded with OneLine. Options and
// preferences are compared unfolded, so line breaks inside them must survive the round trip.
bool SameHeader(const engine::ReplayHeader& back, const engine::ReplayHeader& header) {
    return back.version == OneLine(header.version) && back.seed == header.seed &&
           back.variant == OneLine(header.variant) && back.configDigest == OneLine(header.configDigest) &&
           back.drawn == header.drawn && back.options == header.options &&
           back.preferences == header.preferences;
}

bool SameFrames(const engine::Replay& read, const engine::Replay& written) {
    // Equal sizes are established first, which keeps the shared index below valid in both lists.
    if (read.frames.size() != written.frames.size()) return false;
    for (std::size_t i = 0; i < read.frames.size(); ++i) {
        const auto& a = read.frames[i];
        const auto& b = written.frames[i];
        if (a.delta != b.delta || a.events.size() != b.events.size()) return false;
        for (std::size_t e = 0; e < a.events.size(); ++e) {
            if (!Same(a.events[e], b.events[e])) return false;
        }
    }
    return true;
}

// No folding is needed here, since WriteARun already stored the notes in their one-line form.
bool SameNotes(const engine::Replay& read, const engine::Replay& written) {
    if (read.notes.size() != written.notes.size()) return false;
    for (std::size_t i = 0; i < read.notes.size(); ++i) {
        if (read.notes[i].afterFrames != written.notes[i].afterFrames ||
            read.notes[i].text != written.notes[i].text)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const engine::Replay written = WriteARun(in, ScratchFile());
    // The writer was local to WriteARun and is destroyed by now, so the file is read only after
    // writing has finished. Nothing is caught here, so an exception from the reader also ends the
    // run as a failure.
    const engine::Replay read = engine::ReadReplay(ScratchFile());
    // A run that was given no end must not come back as truncated either.
    if (!SameHeader(read.header, written.header) || read.truncated || read.end != written.end ||
        !SameFrames(read, written) || !SameNotes(read, written))
        std::abort();
    return 0;
}
