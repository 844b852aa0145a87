// The siegepath program itself, run as a user would, on machines without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/app/HeadlessOptions.h"

namespace game {
namespace {

struct Outcome {
    // Stays -1 when the program could not be started at all.
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs siegepath with `arguments` and the display settings cleared, then `environment` set.
Outcome RunSiegepath(const std::string& environment, const std::string& arguments) {
    // The binary's path is quoted for the shell, while the arguments are not, so callers quote
    // their own paths. popen captures standard output only, so 2>&1 brings the errors into the
    // same pipe.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment + " '" +
                                SIEGEPATH_BINARY + "' " + arguments + " 2>&1";
    Outcome outcome;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
    // pclose closes the pipe before it waits for the program, so the output has to be read to its
    // end first or the rest would be lost.
    const int status = ::pclose(pipe);
    // WEXITSTATUS means something only after a normal exit. Any other end gives -1, which no real
    // exit code (0 to 255) can equal.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Besides building the option, this empties the folder, so call it once for each run that should
// start with nothing stored. The quotes keep the path one argument in the shell.
std::string DataDir(const std::string& name) {
    const auto dir = TestDataDir(name);
    std::filesystem::remove_all(dir);
    return "--data-dir '" + dir.string() + "'";
}

TEST(NoDisplay, AWindowedRunSaysSoInOneLineAndExitsWithOne) {
    struct Case {
        const char* environment;
        const char* reason;
    };
    const Case cases[] = {
        {"", "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"SDL_VIDEODRIVER=x11", "x11 not available"},  // the driver asked for cannot start
        {"SDL_VIDEODRIVER=no-such-driver", "no-such-driver not available"},  // a forced failure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        // DataDir is called inside the loop, so no case sees what an earlier one stored.
        const Outcome outcome = RunSiegepath(c.environment, DataDir("no-display") + " --frames 3");
        EXPECT_EQ(outcome.exitCode, 1);
        // One line break in all: the reason and the hint at the headless options have to share a
        // single line.
        EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
        EXPECT_TRUE(outcome.output.starts_with("error: Cannot open a window: ")) << outcome.output;
        EXPECT_NE(outcome.output.find(c.reason), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find("--headless --autoplay"), std::string::npos) << outcome.output;
    }
}

TEST(NoDisplay, TheDummyDriverOpensAWindowNobodySees) {
    const Outcome outcome = RunSiegepath("SDL_VIDEODRIVER=dummy", DataDir("dummy-driver") + " --frames 3");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    // A run that succeeds prints nothing, not even a notice about the driver.
    EXPECT_EQ(outcome.output, "");
}

TEST(NoDisplay, TheTerminalShowsResultsWhileTheLogFileHasEverything) {
    // The path itself is needed to open the log later, so the folder is emptied here and not
    // through DataDir.
    const auto dir = TestDataDir("log-routing");
    std::filesystem::remove_all(dir);
    const Outcome outcome =
        RunSiegepath("", "--data-dir '" + dir.string() + "' --headless --autoplay --seed 5");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_TRUE(outcome.output.starts_with("level 1: ")) << outcome.output;
    // One line break, so the result of the one level is all that reaches the terminal.
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;

    std::FILE* file = std::fopen((dir / "siegepath.log").c_str(), "r");
    // ASSERT, because the reading below needs an open file.
    ASSERT_NE(file, nullptr);
    std::string log;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) log.append(buffer, n);
    std::fclose(file);
    // The log file writes the level as " info " before the tag, whereas the verbose terminal
    // output below writes "info: ".
    EXPECT_NE(log.find(" info [Analytics Module] "), std::string::npos) << log;
    EXPECT_EQ(log.find("<color"), std::string::npos) << "a file gets no markup";

    // The second run uses the same folder, which does no harm to the checks above because the
    // first log has already been read.
    const Outcome verbose =
        RunSiegepath("", "--data-dir '" + dir.string() + "' --headless --autoplay --seed 5 --verbose");
    EXPECT_NE(verbose.output.find("info: [Analytics Module] "), std::string::npos) << verbose.output;
    EXPECT_EQ(verbose.output.find("<color"), std::string::npos) << "a pipe gets no markup";
    // The escape character starts the terminal's colour sequences, so its absence rules them all
    // out.
    EXPECT_EQ(verbose.output.find('\x1b'), std::string::npos) << "nor colour";
    std::filesystem::remove_all(dir);
}

TEST(NoDisplay, AScreenshotIntoAMissingFolderNamesThePathAndTheReason) {
    const Outcome outcome = RunSiegepath(
        "", DataDir("screenshot-folder") + " --headless --screenshot /no-such-folder/shot.png --at 0.1");
    EXPECT_EQ(outcome.exitCode, 1);
    // Comparing the whole output proves that nothing else is printed; the reason is the system's
    // own text for a missing path.
    EXPECT_EQ(outcome.output, "error: Cannot write /no-such-folder/shot.png: No such file or directory\n");
}

}  // namespace
}  // namespace game
