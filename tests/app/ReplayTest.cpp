/*
 * Records a game run to a file, plays that file back without a window and checks that both give
 * the same level lines. One recording is made before the suite's first test and shared by the
 * tests, which leave it unchanged and write altered copies to files of their own. A replay is
 * accepted only under the configuration it was recorded with, so the short level is put in force
 * around both recording and replaying. The helpers reduce a run to a RunResult, and the tests
 * compare those.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "battle/scene/GameAssets.h"
#include "drivers/Autoplayer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AppLifecycle.h"
#include "tests/app/HeadlessOptions.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Kind = engine::InputEvent::Kind;

// exitCode stays -1 when the app did not start, and startError then holds the reason. Only a
// replay fills errors, with what was written to std::cerr.
struct RunResult {
    int exitCode = -1;
    std::string startError;
    std::vector<std::string> lines;
    std::string errors;
};

// Text of two lines ending in a newline gives two entries, not a third empty one; empty text gives
// none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A run as a window would make it: a player's input (a scripted player acting through its own
// input, with focus lost and regained on the way) and frame times that vary from frame to frame.
RunResult RecordWindowStyleRun(const fs::path& replay) {
    engine::AppLifecycle::ResetForTesting();
    AppOptions options = HeadlessOptions("record", 23);
    // Data left by an earlier run must not influence this one. dataDir is dereferenced, so
    // HeadlessOptions has to have set it.
    fs::remove_all(*options.dataDir);
    options.recordFile = replay.string();
    // The player's input outlives the app that reads it.
    engine::ScriptedInput player;
    player.Add(40, engine::InputEvent::Of(Kind::FocusLost))
        .Add(47, engine::InputEvent::Of(Kind::FocusGained));
    SiegeApp app(options);
    std::ostringstream out;
    app.SetOutput(out);
    RunResult result;
    if (!app.Start(&player)) {
        result.startError = app.Error();
        return result;
    }
    std::ostringstream playerLines;
    // The autoplayer acts through the same input object the app reads, so its actions are recorded
    // like a person's. It takes the level from the app's assets, hence its place after Start, and
    // its own lines go to a separate stream so that they do not mix with the app's output.
    Autoplayer autoplayer(player, app.Assets().level, playerLines, 1, 5);
    auto playing = autoplayer.AttachTo(app.Loop());
    int frame = 0;
    engine::Time& time = app.Loop().GetTime();
    // Frame 1 sets 0.007 + 0.033 * 0.644, about 0.028 s, and frame 2 about 0.040 s. The handle is
    // kept in a local so that the hook lasts through Run.
    auto varying = app.Loop().AddScopedHook(engine::FrameLoop::Phase::Render, [&] {
        // 1/144 s to about 1/25 s, as a busy window's frames come.
        time.SetVirtualFrameStep(0.007 + 0.033 * std::fabs(std::sin(static_cast<double>(++frame) * 0.7)));
    });
    result.exitCode = app.Run();
    result.lines = Lines(out.str());
    return result;
}

// Sets no seed, army or level count: what the run needs of these has to come from the recording.
RunResult Replay(const fs::path& replay) {
    engine::AppLifecycle::ResetForTesting();
    AppOptions options;
    options.replayFile = replay.string();
    options.headless = true;
    SiegeApp app(options);
    std::ostringstream out;
    std::ostringstream errors;
    app.SetOutput(out);
    auto* const before = std::cerr.rdbuf(errors.rdbuf());
    RunResult result;
    if (app.Start()) {
        result.exitCode = app.Run();
    } else {
        result.startError = app.Error();
    }
    // The old buffer goes back before the local errors stream is destroyed; otherwise std::cerr
    // would keep writing to a dead buffer.
    std::cerr.rdbuf(before);
    result.lines = Lines(out.str());
    result.errors = errors.str();
    return result;
}

// Keeps just the lines comparable between runs, since a replay also prints a closing verdict that
// the recorded run does not have.
std::vector<std::string> LevelLines(const std::vector<std::string>& lines) {
    std::vector<std::string> levels;
    for (const std::string& line : lines) {
        if (line.starts_with("level ")) levels.push_back(line);
    }
    return levels;
}

class ReplayTest : public ::testing::Test {
protected:
    // The configuration is in force only until this function returns, so a test that replays the
    // file has to set it again.
    static void SetUpTestSuite() {
        ScopedShippedConfiguration config{std::string(kShortLevel)};
        recorded = new RunResult(RecordWindowStyleRun(Path()));
    }
    static void TearDownTestSuite() {
        delete recorded;
        fs::remove(Path());
    }
    // The process id keeps test processes running at the same time from sharing a file, while each
    // call within one process gives the same path.
    static fs::path Path() {
        return fs::temp_directory_path() / ("siegepath-replay-" + std::to_string(::getpid()) + ".replay");
    }
    static std::string Text() {
        std::ifstream in(Path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary stream is closed at the end of its statement, so the text is on file before
    // the path is returned. The caller removes the file.
    static fs::path WriteVariant(const std::string& name, const std::string& text) {
        const fs::path path = Path().string() + "." + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Static because GoogleTest makes a new fixture object for each test, while the recording is
    // made once.
    static RunResult* recorded;
};
RunResult* ReplayTest::recorded = nullptr;

TEST_F(ReplayTest, AWindowStyleRunReplaysHeadlessToTheSameLinesAndState) {
    ASSERT_EQ(recorded->startError, "");
    ASSERT_EQ(recorded->exitCode, 0);
    const std::vector<std::string> levels = LevelLines(recorded->lines);
    ASSERT_EQ(levels.size(), 1u) << "the recorded run printed its level line";

    const engine::Replay file = engine::ReadReplay(Path().string());
    // A set keeps distinct steps only, so a run with a constant frame time would leave one entry
    // and fail the check below.
    std::set<double> steps;
    bool focusLost = false;
    for (const auto& frame : file.frames) {
        steps.insert(frame.delta);
        for (const auto& event : frame.events) focusLost |= event.kind == Kind::FocusLost;
    }
    EXPECT_GT(steps.size(), 20u) << "the frame times varied";
    EXPECT_TRUE(focusLost);
    EXPECT_EQ(file.header.seed, 23u);
    EXPECT_EQ(file.header.variant, "test");
    ASSERT_TRUE(file.end.has_value());

    ScopedShippedConfiguration config{std::string(kShortLevel)};
    const RunResult replayed = Replay(Path());
    ASSERT_EQ(replayed.startError, "");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.errors;
    EXPECT_EQ(LevelLines(replayed.lines), levels);
    ASSERT_FALSE(replayed.lines.empty());
    EXPECT_NE(replayed.lines.back().find("the same level lines and final state as recorded"),
              std::string::npos)
        << replayed.lines.back();
}

// The autoplayer records its runs too; its replay prints the same lines, and a screenshot of the
// run (drawn only at its moment) changes nothing in it.
TEST_F(ReplayTest, AnAutoplayedRunRecordsAndReplaysToTheSameLines) {
    ScopedShippedConfiguration config{std::string(kShortLevel)};
    const fs::path path = Path().string() + ".autoplay";
    std::vector<std::string> recordedLines;
    // Both passes record to the same path, so the file replayed after the loop comes from the pass
    // with the screenshot, while recordedLines comes from the one without. The final comparison
    // therefore covers both.
    for (const bool screenshot : {false, true}) {
        engine::AppLifecycle::ResetForTesting();
        AppOptions options = HeadlessOptions("autoplay-record", 31);
        fs::remove_all(*options.dataDir);
        options.autoplay = true;
        options.levels = 2;
        options.recordFile = path.string();
        // A stress scene: the replay plays with the recorded army size, not the configuration's.
        options.army = 9;
        if (screenshot) {
            options.screenshotFile = (fs::path(*options.dataDir) / "moment.png").string();
            options.screenshotAt = 5.0;
        }
        SiegeApp app(options);
        std::ostringstream out;
        app.SetOutput(out);
        ASSERT_TRUE(app.Start()) << app.Error();
        ASSERT_EQ(app.Run(), 0);
        const auto lines = LevelLines(Lines(out.str()));
        ASSERT_EQ(lines.size(), 2u);
        // The first pass sets the reference and trivially equals it; the comparison below counts
        // in the second pass.
        if (!screenshot) recordedLines = lines;
        EXPECT_EQ(lines, recordedLines) << "with a screenshot";
    }
    const engine::ReplayHeader header = engine::ReadReplay(path.string()).header;
    EXPECT_FALSE(header.drawn);
    EXPECT_EQ(header.options, (std::vector<std::pair<std::string, std::string>>{{"army", "9"}}));
    const RunResult replayed = Replay(path);
    ASSERT_EQ(replayed.startError, "");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.errors;
    EXPECT_EQ(LevelLines(replayed.lines), recordedLines);
    fs::remove(path);
}

TEST_F(ReplayTest, ACutOffReplayPlaysUpToItsLastWholeFrameAndSaysSo) {
    const std::string text = Text();
    // Cut in the middle of a frame line a little before the level ends.
    std::size_t cut = text.rfind("\n> level");
    ASSERT_NE(cut, std::string::npos);
    // Steps back at least 200 characters from the last level line to a line break, then keeps that
    // break and two characters of the next line, which leaves an unfinished frame.
    cut = text.rfind('\n', cut - 200) + 3;
    const fs::path path = WriteVariant("cut", text.substr(0, cut));
    const engine::Replay file = engine::ReadReplay(path.string());
    ASSERT_TRUE(file.truncated);

    ScopedShippedConfiguration config{std::string(kShortLevel)};
    const RunResult replayed = Replay(path);
    ASSERT_EQ(replayed.startError, "");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.errors;
    EXPECT_NE(replayed.errors.find("was cut off inside a frame"), std::string::npos) << replayed.errors;
    EXPECT_NE(replayed.errors.find("played its " + std::to_string(file.frames.size()) + " whole frames"),
              std::string::npos)
        << replayed.errors;
    // The cut lies before the level's end, so no level line may appear, yet the run still exits
    // with 0.
    EXPECT_TRUE(LevelLines(replayed.lines).empty());
    fs::remove(path);
}

TEST_F(ReplayTest, AReplayFromAnotherVersionOrConfigurationIsRefusedSayingWhich) {
    std::string otherVersion = Text();
    // Inserts without replacing anything: a version 1.2 would become 0.1.2.
    otherVersion.replace(otherVersion.find("version ") + 8, 0, "0.");
    const fs::path older = WriteVariant("older", otherVersion);
    // The first case alters the recording and keeps the configuration; the other two keep the
    // recording and change one configuration value each. With another variant the texts differ
    // too, but the message must name the variant.
    const struct {
        fs::path file;
        std::string configuration;
        std::string says;
    } cases[] = {
        {older, kShortLevel, "recorded by version 0."},
        {Path(),
         std::string(kShortLevel)
             .replace(std::string(kShortLevel).find("\"levelTime\":6"), 13, "\"levelTime\":7"),
         "another configuration text of variant 'test'"},
        {Path(), std::string(kShortLevel).replace(std::string(kShortLevel).find("\"test\""), 6, "\"other\""),
         "recorded with configuration variant 'test', this run loaded variant 'other'"},
    };
    for (const auto& c : cases) {
        ScopedShippedConfiguration config{c.configuration};
        const RunResult replayed = Replay(c.file);
        EXPECT_NE(replayed.startError.find(c.says), std::string::npos) << replayed.startError;
    }
    fs::remove(older);
}

}  // namespace
}  // namespace game
