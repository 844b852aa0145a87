/*
 * Checks the replay text format from both ends and the recorder that fills it. ReplayWriter writes
 * files in the temporary directory which ReadReplay reads back, while ParseReplay is given
 * hand-made texts that are cut off, damaged or too long. The last test drives a scripted input
 * through a frame loop with a ReplayRecorder attached, schedules the resulting file on a second
 * scripted input and compares what both runs saw. AppLifecycle is shared by both runs, so it is
 * reset before each of them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = InputEvent::Kind;

// The name keeps the tests of one process apart, and the process id keeps apart test processes
// that run at the same time.
fs::path TempReplay(const std::string& name) {
    return fs::temp_directory_path() / ("replay-test-" + name + "-" + std::to_string(::getpid()) + ".replay");
}

// Opened as binary, so that line breaks arrive as they stand in the file and can be compared byte
// for byte.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The seed is above 2147483647, the largest signed 32-bit number, so it comes back only if it is
// handled as unsigned throughout. Each call builds an equal header, which lets the test compare
// the file against a second call.
ReplayHeader SampleHeader() {
    // Keys and values with blanks, line breaks and '%' must come back byte for byte.
    return {"1.2.3",
            4000000000u,
            "B",
            "abc123",
            false,
            {{"army", "50"}, {"odd name", "100%\nsure"}},
            {{"level", 7}, {"legal terms", std::string("accepted\n100% sure")}, {"empty", std::string()}}};
}

TEST(ReplayFile, FramesEventsNotesAndTheEndComeBackExactly) {
    const fs::path path = TempReplay("roundtrip");
    // The frames cover what is hard to write as text: a step that repeats (1/60 twice), a frame
    // without events, a step of zero, floats such as 1/3 that need enough digits to come back as
    // the same value, and events that carry neither a position nor a key.
    const std::vector<ReplayFrame> frames = {
        {1.0 / 60.0, {InputEvent::Pointer(Kind::PointerDown, 0, {120.5f, 300.25f})}},
        {1.0 / 60.0, {}},
        {0.033334,
         {InputEvent::Pointer(Kind::PointerMove, 3, {-1.0e-3f, 1.0f / 3.0f}),
          InputEvent::Pointer(Kind::PointerUp, 3, {7.0f, 8.0f})}},
        {0.0, {InputEvent::OfKey(Kind::KeyDown, Key::Escape), InputEvent::OfKey(Kind::KeyUp, Key::Other)}},
        {0.007,
         {InputEvent::Of(Kind::FocusLost), InputEvent::Of(Kind::FocusGained), InputEvent::Of(Kind::Close)}},
    };
    {
        // The writer lives in its own block, so it is destroyed before the file is read back.
        ReplayWriter writer(path.string(), SampleHeader());
        writer.WriteFrame(frames[0]);
        writer.WriteFrame(frames[1]);
        // The note falls between the second and the third frame, so it is read back with
        // afterFrames 2. Its line break comes back as a blank, because a note takes up a single
        // line of the file.
        writer.WriteNote("level 1: victory\nof a kind");
        for (std::size_t i = 2; i < frames.size(); ++i) writer.WriteFrame(frames[i]);
        writer.WriteEnd("level 2, status Initial");
        EXPECT_TRUE(writer.Healthy());
    }
    const Replay replay = ReadReplay(path.string());
    EXPECT_EQ(replay.header.version, "1.2.3");
    EXPECT_EQ(replay.header.seed, 4000000000u);
    EXPECT_EQ(replay.header.variant, "B");
    EXPECT_EQ(replay.header.configDigest, "abc123");
    EXPECT_FALSE(replay.header.drawn);
    EXPECT_EQ(replay.header.options, SampleHeader().options);
    EXPECT_EQ(replay.header.preferences, SampleHeader().preferences);
    ASSERT_EQ(replay.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Compared exactly and not within a tolerance, since a replay must run with the very steps
        // that were recorded.
        EXPECT_EQ(replay.frames[i].delta, frames[i].delta) << "frame " << i;
        EXPECT_EQ(replay.frames[i].events, frames[i].events) << "frame " << i;
    }
    ASSERT_EQ(replay.notes.size(), 1u);
    EXPECT_EQ(replay.notes[0].afterFrames, 2u);
    EXPECT_EQ(replay.notes[0].text, "level 1: victory of a kind");
    EXPECT_EQ(replay.end, "level 2, status Initial");
    EXPECT_FALSE(replay.truncated);
    // An unchanged time step is not written again: an idle frame is one byte.
    EXPECT_NE(ReadAll(path).find(",300.25\n\n> level 1"), std::string::npos) << ReadAll(path);
    fs::remove(path);
}

TEST(ReplayFile, ALastLineCutOffIsDroppedAndSaidSo) {
    // After "play" come a frame with a step of 0.5, a frame with an event and no step, a note, and
    // a move that breaks off after "m0,3,". That last line has no line break, so it is dropped,
    // which leaves two frames and one note.
    const std::string whole =
        "siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 1\nplay\nt0.5\nd0,1,2\n> level "
        "1\nm0,3,";
    const Replay replay = ParseReplay(whole);
    EXPECT_TRUE(replay.truncated);
    ASSERT_EQ(replay.frames.size(), 2u);
    // The line "d0,1,2" gives no step of its own and takes over the 0.5 of the frame before it.
    EXPECT_EQ(replay.frames[1].delta, 0.5);
    EXPECT_EQ(replay.notes.size(), 1u);
    EXPECT_FALSE(replay.end);
    // A cut inside the end line leaves no end.
    EXPECT_FALSE(
        ParseReplay(
            "siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 1\nplay\nt0.5\n= level")
            .end);
}

TEST(ReplayFile, DamagedFilesAreClearErrors) {
    const std::string head = "siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 1\nplay\n";
    // Each text has one fault and is otherwise well formed up to that point. The frame "d0,1,2" is
    // refused here because it is the first one and there is no earlier step to take over; after a
    // "t0.5" line the same frame reads well in the test above.
    const struct {
        std::string text;
        // A fragment that the message must contain; the rest of the wording is left open.
        std::string says;
    } cases[] = {
        {"", "not a replay file"},
        {"PNG\n", "not a replay file"},
        {"siegepath-replay 1\nversion 1\nseed -1\n", "seed"},
        {"siegepath-replay 1\nversion 1\nseed 99999999999\n", "seed"},
        {"siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 1\n", "ends inside its header"},
        {"siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 2\n", "drawn"},
        {"siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 1\npref s a%4\nplay\n",
         "preference"},
        {"siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 1\npref i a 1e9\nplay\n", "int"},
        {head + "d0,1,2\n", "no time step"},
        {head + "tnan\n", "time step"},
        {head + "t-0.1\n", "time step"},
        {head + "t1e300\n", "time step"},
        {head + "t0.1 z\n", "unknown input event"},
        {head + "t0.1 k99\n", "unknown key"},
        {head + "t0.1 d0,1\n", "finger,x,y"},
        {head + "t0.1 d0,inf,1\n", "range"},
        {head + "t0.1 d-1,1,1\n", "range"},
        {head + "t0.1 d0,1e9,1\n", "range"},
        {head + "t0.1  d0,1,1\n", "empty field"},
        {head + "t0.1\n= end\nt0.1\n", "after the end"},
    };
    for (const auto& c : cases) {
        try {
            ParseReplay(c.text);
            // Reached only when ParseReplay accepts the text, so a fault that slips through fails
            // the test and shows the text.
            ADD_FAILURE() << "read: " << c.text;
        } catch (const ReplayFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
    // One frame with 5000 events is refused. The next test reads frames of 4096 events, so that
    // many on a line must stay allowed.
    std::string many = head + "t0.1";
    for (int i = 0; i < 5000; ++i) many += " b";
    EXPECT_THROW(ParseReplay(many + "\n"), ReplayFormatError);
}

// A replay holds so many frames, events, notes and header lines, and no more: a file at each bound
// reads, one beyond it is refused at the line that goes beyond. (Blank lines are empty frames: a
// file of them must not cost memory by the byte.)
TEST(ReplayFile, AFileBeyondWhatAReplayHoldsIsRefusedAtTheLineBeyond) {
    const std::string head = "siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 1\nplay\n";
    constexpr std::size_t kHeadLines = 7;
    std::string events = "t0.1";
    // Events are packed 4096 to a line, so the bound on events is reached with few frames. The
    // text built from these lines holds exactly kMaxReplayEvents only if that bound is a multiple
    // of 4096.
    for (std::size_t i = 0; i < 4096; ++i) events += " b";
    events += "\n";
    const std::size_t framesOfEvents = kMaxReplayEvents / 4096;
    std::string prefs;
    // The keys k0, k1 and so on all differ, so the header is refused for its length and not for a
    // repeated key.
    for (std::size_t i = 0; i < kMaxReplayHeaderEntries; ++i)
        prefs += "pref i k" + std::to_string(i) + " 1\n";
    const struct {
        const char* name;
        std::string full;  // as much as a replay holds
        std::string more;  // the line that goes beyond
        std::size_t line;  // its number
        const char* says;
    } cases[] = {
        {"frames", head + "t0.1\n" + std::string(kMaxReplayFrames - 1, '\n'), "\n",
         kHeadLines + kMaxReplayFrames + 1, "more frames than a replay holds (1048576)"},
        {"events",
         [&] {
             std::string text = head;
             for (std::size_t i = 0; i < framesOfEvents; ++i) text += events;
             return text;
         }(),
         "t0.1 b\n", kHeadLines + framesOfEvents + 1, "more input events than a replay holds"},
        {"notes",
         [&] {
             std::string text = head;
             for (std::size_t i = 0; i < kMaxReplayNotes; ++i) text += "> level\n";
             return text;
         }(),
         "> level\n", kHeadLines + kMaxReplayNotes + 1, "more notes than a replay holds"},
        {"header lines",
         "siegepath-replay 1\nversion 1\nseed 1\nvariant A\nconfig x\ndrawn 1\n" + prefs + "play\n", "",
         kHeadLines + kMaxReplayHeaderEntries, "more options and preferences than a replay holds"},
    };
    // An empty "more" marks the header case, where a line added at the end would already be a
    // frame. The extra preference goes in five characters before the end, which is the length of
    // "play" and its line break.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The full text has to read first; otherwise a refusal below would not show that the added
        // line caused it.
        EXPECT_NO_THROW(ParseReplay(c.full));
        // The header case goes beyond with one more preference before "play".
        const std::string beyond = c.more.empty()
                                       ? std::string(c.full).insert(c.full.size() - 5, "pref i one.more 1\n")
                                       : c.full + c.more;
        try {
            ParseReplay(beyond);
            ADD_FAILURE() << "read";
        } catch (const ReplayFormatError& error) {
            // Position 0 means that the message begins with the line number and the reason; what
            // follows them is not checked.
            EXPECT_EQ(std::string(error.what()).find("line " + std::to_string(c.line) + ": " + c.says), 0u)
                << error.what();
        }
    }
}

// The writer never makes a file the reader refuses: at the bound it stops recording, once.
TEST(ReplayFile, TheWriterStopsRecordingWhenTheReplayIsFull) {
    const fs::path path = TempReplay("full");
    {
        // Declared before the writer and so destroyed after it, which keeps the log captured for
        // the writer's whole life.
        LogCapture log;
        ReplayWriter writer(path.string(), ReplayHeader{"1", 1, "A", "x", true, {}, {}});
        // The step stays at 0.02, so from the second frame on each one adds just a line break and
        // the file stays small.
        for (std::size_t i = 0; i < kMaxReplayFrames; ++i) writer.WriteFrame({0.02, {}});
        EXPECT_TRUE(writer.Healthy());
        writer.WriteFrame({0.02, {}});
        // A second frame beyond the bound shows that the error is logged once and not again for
        // each refused frame.
        writer.WriteFrame({0.02, {}});
        EXPECT_FALSE(writer.Healthy());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.HasFragment("The replay is full (it holds 1048576 frames)"));
    }
    // The file holds exactly the frames up to the bound: the two refused ones left nothing behind,
    // and the reader accepts what was written.
    EXPECT_EQ(ReadReplay(path.string()).frames.size(), kMaxReplayFrames);
    fs::remove(path);
}

TEST(ReplayFile, AFileTooLargeIsRefusedBeforeItIsRead) {
    const fs::path path = TempReplay("large");
    { std::ofstream out(path, std::ios::binary); }
    // Growing the empty file to one byte above the bound spares the test from building a text of
    // that size.
    fs::resize_file(path, kMaxReplayBytes + 1);
    EXPECT_THROW(ReadReplay(path.string()), ReplayFormatError);
    fs::remove(path);
    EXPECT_THROW(ReadReplay(path.string()), std::runtime_error);
}

// The recorder writes each frame's step and the events fed in it; a replay scheduled on a fresh
// scripted input feeds them on the same frames, focus and close included.
TEST(ReplayRecorder, AReplayFeedsTheRecordedEventsOnTheirFrames) {
    const fs::path path = TempReplay("recorder");
    struct Seen {
        int frame;
        Vec2 pointer;
        bool held;
    };
    // Builds a new scene, clock, loop and input system for each run, so nothing carries over
    // except the backend and AppLifecycle. Without a recorder it plays the backend alone.
    const auto run = [](IInputBackend& backend, ReplayRecorder* recorder, const std::vector<double>& deltas) {
        Scene scene;
        Time time(Time::Mode::Virtual);
        FrameLoop loop(scene, time);
        InputSystem input(backend);
        input.AttachTo(loop);
        std::vector<Seen> seen;
        int frame = 0;
        // Notes in the Update phase what game code would see through Input in that frame.
        auto hook = loop.AddScopedHook(FrameLoop::Phase::Update, [&] {
            seen.push_back({frame++, Input::PointerPosition(), Input::PrimaryHeld()});
        });
        // Declared outside the if, because the hook must last until the frames below have run.
        FrameLoop::ScopedHook recording;
        if (recorder) recording = recorder->AttachTo(loop);
        for (const double delta : deltas) loop.RunFrame(delta);
        return seen;
    };

    // The first run ends with a Close, so the second needs a reset of its own before it can report
    // a quit again. The two watches added below stay in place through that second reset.
    AppLifecycle::ResetForTesting();
    int pauses = 0;
    int quits = 0;
    auto pauseWatch = AppLifecycle::Paused().Add([&](bool paused) { pauses += paused ? 1 : 0; });
    auto quitWatch = AppLifecycle::Quitting().Add([&] { ++quits; });
    ScriptedInput script;
    // The events lie on frames 1 to 7 and the list of deltas has eight entries for frames 0 to 7,
    // so each one is played, the Close in the very last frame.
    script.Press(1, {10, 20}).Move(2, {30, 40}).Add(3, InputEvent::Of(Kind::FocusLost));
    script.Add(4, InputEvent::Of(Kind::FocusGained)).Tap(5, {50, 60}).Add(7, InputEvent::Of(Kind::Close));
    const std::vector<double> deltas = {0.016, 0.02, 0.0331, 0.0001, 0.016, 0.016, 0.25, 0.016};
    std::vector<Seen> recorded;
    {
        // The recorder owns the writer and gets the same backend that run polls, since it takes
        // its events from there. Its block ends before the file is read, so the recording is
        // complete by then.
        ReplayRecorder recorder(
            std::make_unique<ReplayWriter>(path.string(), ReplayHeader{"1", 1, "A", "x", true, {}, {}}),
            script);
        recorded = run(script, &recorder, deltas);
    }
    const Replay replay = ReadReplay(path.string());
    ASSERT_EQ(replay.frames.size(), deltas.size());
    for (std::size_t i = 0; i < deltas.size(); ++i) EXPECT_EQ(replay.frames[i].delta, deltas[i]);

    AppLifecycle::ResetForTesting();
    ScriptedInput played;
    ScheduleReplay(replay, played);
    // The schedule brings only the events. The steps are passed in again from deltas, which the
    // loop above has shown to equal the recorded ones.
    const std::vector<Seen> replayed = run(played, nullptr, deltas);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(replayed[i].pointer, recorded[i].pointer) << "frame " << i;
        EXPECT_EQ(replayed[i].held, recorded[i].held) << "frame " << i;
    }
    EXPECT_TRUE(recorded[1].held);
    EXPECT_FALSE(recorded[3].held);  // focus lost lets go of everything
    // One pause and one quit from each run, so the replay passed on the focus loss and the close
    // just as the script did.
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(quits, 2);
    EXPECT_TRUE(played.QuitRequested());
    // Leaves no quit or pause behind for tests that run later in this process.
    AppLifecycle::ResetForTesting();
    fs::remove(path);
}

}  // namespace
}  // namespace engine
