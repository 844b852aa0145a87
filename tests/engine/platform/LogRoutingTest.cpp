/*
 * Sends log messages through the real routing and reads back what arrives in a file in the scratch
 * folder and on a stream that stands in for the terminal. Each test sets a route, logs a few
 * messages and compares the text of one or both sinks. The route is shared by the whole process,
 * so it has to be put back before the stream it points at is closed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/engine/platform/ScratchDir.h"

namespace engine {
namespace {

// Opens the file afresh, so it sees only what the log has already handed over, not what still
// waits in a buffer. A file that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Returns the whole stream from its start on each call, not only what is new. The flush comes
// first because C requires one, or a reposition, between writing and reading the same stream.
std::string Read(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, stream)) text.append(buffer, n);
    return text;
}

// Routes the log for one test and back to its default afterwards.
class LogRoutingTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Must come before the close: a message logged in between would otherwise go to a closed
        // stream.
        RouteLog(LogRouting{});
        if (m_terminal) std::fclose(m_terminal);
    }
    std::FILE* Terminal() {
        // Created on the first call and kept, so the stream a test routes to is the one it reads
        // back.
        if (!m_terminal) m_terminal = std::tmpfile();
        return m_terminal;
    }
    testing::ScratchDir dir;

private:
    std::FILE* m_terminal = nullptr;
};

TEST_F(LogRoutingTest, TheFileHasEveryMessageWithoutMarkupAndTheTerminalOnlyWarningsAndErrors) {
    const auto path = dir.Path() / "game.log";
    // An empty optional means the file was opened; a failure comes back as text. The level given
    // here limits the terminal alone.
    EXPECT_EQ(RouteLog({.filePath = path.string(),
                        .terminalLevel = LogLevel::Warning,
                        .terminal = Terminal(),
                        .colour = false}),
              std::nullopt);
    Log::Info("<color=#00B6FF>[Analytics Module] </color>Getting Trackers");
    Log::Warning("<color=#00B6FF>[Analytics Module] </color>slow");
    Log::Error("broken");

    // No Flush is needed here: the warning and the error have already pushed the info line out.
    const std::string file = Read(path);
    EXPECT_NE(file.find(" info [Analytics Module] Getting Trackers\n"), std::string::npos) << file;
    EXPECT_NE(file.find(" warning [Analytics Module] slow\n"), std::string::npos);
    EXPECT_NE(file.find(" error broken\n"), std::string::npos);
    EXPECT_EQ(file.find("color"), std::string::npos) << file;
    // Comparing the whole text also proves that the info line is absent and that terminal lines
    // carry no time.
    EXPECT_EQ(Read(Terminal()), "warning: [Analytics Module] slow\nerror: broken\n");
}

// A record of several lines keeps its time and level on each line, so no line of the file stands
// without them; controls in a message never reach the file or the terminal as bytes.
TEST_F(LogRoutingTest, EveryLineOfARecordCarriesItsTimeAndNoControlIsWritten) {
    const auto path = dir.Path() / "game.log";
    RouteLog({.filePath = path.string(),
              .terminalLevel = LogLevel::Info,
              .terminal = Terminal(),
              .colour = false});
    Log::Info("Creating new user (key)\nMirelModules.Record");
    // The literal is split because a hex escape takes every hex digit after it: \x9b followed by
    // 31 would be read as one number too large for a char.
    Log::Warning(
        "variant \x1b[2J\x1b]0;title\x07\xc2\x9b"
        "31m\xff end");
    Log::Flush();

    const std::string file = Read(path);
    const std::string shown = Read(Terminal());
    // Colour is off, so the terminal has no escape bytes of the log's own either.
    for (const std::string* text : {&file, &shown}) {
        EXPECT_EQ(text->find('\x1b'), std::string::npos) << *text;
        EXPECT_EQ(text->find('\x07'), std::string::npos) << *text;
        EXPECT_EQ(text->find("\xc2\x9b"), std::string::npos) << *text;
    }
    std::istringstream lines(file);
    std::vector<std::string> fileLines;
    for (std::string line; std::getline(lines, line);) fileLines.push_back(line);
    // Two lines from the info message and one from the warning. Stopping here keeps the indexing
    // below in range.
    ASSERT_EQ(fileLines.size(), 3u) << file;
    for (const std::string& line : fileLines) {
        // "YYYY-MM-DD HH:MM:SS.mmm level text"
        ASSERT_GT(line.size(), 24u) << line;
        // The time fills positions 0 to 22 (10 for the date, a space, 12 for the clock), so 23 is
        // the space before the level.
        EXPECT_EQ(line[4], '-') << line;
        EXPECT_EQ(line[13], ':') << line;
        EXPECT_EQ(line[23], ' ') << line;
    }
    EXPECT_TRUE(fileLines[0].ends_with(" info Creating new user (key)")) << fileLines[0];
    EXPECT_TRUE(fileLines[1].ends_with(" info MirelModules.Record")) << fileLines[1];
    EXPECT_TRUE(fileLines[2].ends_with(" warning variant \\x1b[2J\\x1b]0;title\\x07\\u009b31m\\xff end"))
        << fileLines[2];
    EXPECT_EQ(shown,
              "info: Creating new user (key)\ninfo: MirelModules.Record\n"
              "warning: variant \\x1b[2J\\x1b]0;title\\x07\\u009b31m\\xff end\n");
}

// Info lines reach the file when the log is flushed (the frame loop does at every frame's end); a
// warning or an error takes every line before it along, in order.
TEST_F(LogRoutingTest, AWarningOrAFlushHandsTheLinesBeforeItToTheFileInOrder) {
    const auto path = dir.Path() / "game.log";
    // The terminal takes errors only, yet the warning must still push the file's lines out: that
    // does not depend on the terminal's level.
    RouteLog({.filePath = path.string(),
              .terminalLevel = LogLevel::Error,
              .terminal = Terminal(),
              .colour = false});
    Log::Info("first");
    Log::Warning("second");
    std::string file = Read(path);
    const auto first = file.find(" info first\n");
    ASSERT_NE(first, std::string::npos) << file;
    // The search starts where the first message was found, which is what proves the order.
    EXPECT_NE(file.find(" warning second\n", first), std::string::npos) << file;

    Log::Info("third");
    Log::Flush();
    file = Read(path);
    EXPECT_NE(file.find(" info third\n"), std::string::npos) << file;
}

TEST_F(LogRoutingTest, ATerminalShowsTheMarkupAsColourAndAPipeWithoutIt) {
    RouteLog({.filePath = "", .terminalLevel = LogLevel::Info, .terminal = Terminal(), .colour = true});
    Log::Info("<color=#FFC700>[MirelDebug] </color>ready");
    const std::string shown = Read(Terminal());
    // FF, C7 and 00 are 255, 199 and 0; code 39 returns to the default text colour.
    EXPECT_NE(shown.find("\x1b[38;2;255;199;0m[MirelDebug] \x1b[39mready"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<color"), std::string::npos);

    // Unset, the colour follows the stream: a temporary file is no terminal.
    std::FILE* pipe = std::tmpfile();
    ASSERT_NE(pipe, nullptr);
    RouteLog({.filePath = "", .terminalLevel = LogLevel::Info, .terminal = pipe, .colour = std::nullopt});
    Log::Info("<color=#FFC700>[MirelDebug] </color>ready");
    EXPECT_EQ(Read(pipe), "info: [MirelDebug] ready\n");
    // The local stream is closed before TearDown runs, so the route has to leave it here.
    RouteLog(LogRouting{});
    std::fclose(pipe);
}

TEST_F(LogRoutingTest, AFileThatCannotBeOpenedIsNamedWithTheReasonAndTheTerminalStillWorks) {
    // The folder in between is never created, so opening the file fails.
    const auto path = dir.Path() / "missing" / "game.log";
    const auto failure = RouteLog({.filePath = path.string(),
                                   .terminalLevel = LogLevel::Warning,
                                   .terminal = Terminal(),
                                   .colour = false});
    EXPECT_EQ(failure, "Cannot write the log file " + path.string() + ": No such file or directory");
    Log::Error("still shown");
    EXPECT_EQ(Read(Terminal()), "error: still shown\n");
}

}  // namespace
}  // namespace engine
