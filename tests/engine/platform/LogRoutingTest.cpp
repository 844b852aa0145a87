/*
 * Checks where log messages go once the log is routed: in full to a file, and filtered by level to
 * a terminal, with colour markup turned into ANSI codes if asked. Each routing test sets a route,
 * logs, then reads back the file or the temporary stream that stands in for the terminal. The
 * route is global, so the fixture restores the default after each test. The last test feeds the
 * markup conversion directly from a table.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/LogMarkup.h"
#include "tests/engine/platform/ScratchDir.h"

namespace engine {
namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Read(std::FILE* stream) {
    // Flushes pending writes first. The rewind then lets the same stream be read from its start,
    // and C also requires such a step between writing and reading.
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
        // The route must let go of the stream before it is closed, or a later message could be
        // written to a closed file.
        RouteLog(LogRouting{});
        if (m_terminal) std::fclose(m_terminal);
    }
    std::FILE* Terminal() {
        // Created on first use and then reused, so the stream given to the route is the one read
        // back later.
        if (!m_terminal) m_terminal = std::tmpfile();
        return m_terminal;
    }
    testing::ScratchDir dir;

private:
    std::FILE* m_terminal = nullptr;
};

TEST_F(LogRoutingTest, TheFileHasEveryMessageAsWrittenAndTheTerminalOnlyWarningsAndErrors) {
    const auto path = dir.Path() / "game.log";
    EXPECT_EQ(RouteLog({.filePath = path.string(),
                        .terminalLevel = LogLevel::Warning,
                        .terminal = Terminal(),
                        .colour = false}),
              std::nullopt);
    Log::Info("<color=#00B6FF>[Analytics Module] </color>Getting Trackers");
    Log::Warning("<color=#00B6FF>[Analytics Module] </color>slow");
    Log::Error("broken");

    const std::string file = Read(path);
    // Searched for as a fragment from the level onwards, because other text comes before the level
    // on each file line.
    EXPECT_NE(file.find(" info <color=#00B6FF>[Analytics Module] </color>Getting Trackers\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find(" warning <color=#00B6FF>[Analytics Module] </color>slow\n"), std::string::npos);
    EXPECT_NE(file.find(" error broken\n"), std::string::npos);
    // The whole text is compared, so this also proves that the info line was left out. The markup
    // stays as written because colour is off.
    EXPECT_EQ(Read(Terminal()), "warning: <color=#00B6FF>[Analytics Module] </color>slow\nerror: broken\n");
}

// Info lines reach the file when the log is flushed (the frame loop does at every frame's end); a
// warning or an error takes every line before it along, in order.
TEST_F(LogRoutingTest, AWarningOrAFlushHandsTheLinesBeforeItToTheFileInOrder) {
    const auto path = dir.Path() / "game.log";
    RouteLog({.filePath = path.string(),
              .terminalLevel = LogLevel::Error,
              .terminal = Terminal(),
              .colour = false});
    Log::Info("first");
    Log::Warning("second");
    std::string file = Read(path);
    const auto first = file.find(" info first\n");
    ASSERT_NE(first, std::string::npos) << file;
    // The search starts where the first line was found, so it succeeds only if the warning comes
    // after it.
    EXPECT_NE(file.find(" warning second\n", first), std::string::npos) << file;

    Log::Info("third");
    Log::Flush();
    file = Read(path);
    EXPECT_NE(file.find(" info third\n"), std::string::npos) << file;
}

TEST_F(LogRoutingTest, ATerminalShowsTheMarkupAsColour) {
    RouteLog({.filePath = "", .terminalLevel = LogLevel::Info, .terminal = Terminal(), .colour = true});
    Log::Info("<color=#FFC700>[MirelDebug] </color>ready");
    const std::string shown = Read(Terminal());
    // The hex pairs FF, C7, 00 become 255;199;0, and the closing tag becomes code 39, which
    // restores the default text colour.
    EXPECT_NE(shown.find("\x1b[38;2;255;199;0m[MirelDebug] \x1b[39mready"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<color"), std::string::npos);
}

TEST_F(LogRoutingTest, AFileThatCannotBeOpenedIsNamedWithTheReasonAndTheTerminalStillWorks) {
    // The folder "missing" is never created, so opening the file fails.
    const auto path = dir.Path() / "missing" / "game.log";
    const auto failure = RouteLog({.filePath = path.string(),
                                   .terminalLevel = LogLevel::Warning,
                                   .terminal = Terminal(),
                                   .colour = false});
    EXPECT_EQ(failure, "Cannot write the log file " + path.string() + ": No such file or directory");
    Log::Error("still shown");
    EXPECT_EQ(Read(Terminal()), "error: still shown\n");
}

// Hex digits count in either case: d9e042 gives 217;224;66. An opening tag needs six valid digits
// and its closing bracket, or it stays as text. The closing tag is converted on its own, even
// after an opening tag that was kept.
TEST(LogMarkup, ColourTagsBecomeAnsiAndEverythingElseStays) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"<color=#00B6FF>[Analytics Module] </color>hello",
         "\x1b[38;2;0;182;255m[Analytics Module] \x1b[39mhello"},
        {"<color=#d9e042>lower case</color>", "\x1b[38;2;217;224;66mlower case\x1b[39m"},
        {"plain text", "plain text"},
        {"<color=#12345>short</color>", "<color=#12345>short\x1b[39m"},  // not a colour: kept as written
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=#FFC700", "<color=#FFC700"},
        {"a < b > c", "a < b > c"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MarkupToAnsi(c.text), c.shown);
    }
}

}  // namespace
}  // namespace engine
