/*
 * Checks ParseCommandLine through its three results: an exit code, a message and the options. An
 * empty exit code means that the program should go on, 0 that it ends after the help, and 2 that
 * the arguments were refused.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace game {
namespace {

std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    return joined;
}

TEST(CommandLine, RefusesWhatIsNotAllowedInWordsWithExitCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* firstLine;
    };
    // Several rows sit where a plain conversion would go wrong. 4294970296 is 2^32 + 3000 and
    // would become 3000 if cut to 32 bits; the 23-digit level count fits no 64-bit integer, yet is
    // reported as too large and not as a non-number; " 5" has a blank that common parsers skip;
    // "nan" and "inf" are readable floating-point texts.
    const Case cases[] = {
        {{"--headless", "--autoplay", "--levels", "0"}, "siegepath: --levels must be at least 1"},
        {{"--headless", "--autoplay", "--levels", "1001"}, "siegepath: --levels must be at most 1000"},
        {{"--headless", "--autoplay", "--levels", "3x"},
         "siegepath: --levels must be a whole number, not \"3x\""},
        {{"--headless", "--autoplay", "--levels", "99999999999999999999999"},
         "siegepath: --levels must be at most 1000"},
        {{"--frames", "4294970296"}, "siegepath: --frames must be at most 2147483647"},
        {{"--frames", "2147483648"}, "siegepath: --frames must be at most 2147483647"},
        {{"--frames", "-1"}, "siegepath: --frames must be at least 0"},
        {{"--frames", "1.5"}, "siegepath: --frames must be a whole number, not \"1.5\""},
        {{"--frames", " 5"}, "siegepath: --frames must be a whole number, not \" 5\""},
        {{"--seed", "4294967296"}, "siegepath: --seed must be at most 4294967295"},
        {{"--seed", "-1"}, "siegepath: --seed must be at least 0"},
        {{"--screenshot", "a.png", "--at", "nan"},
         "siegepath: --at must be a number of seconds, not \"nan\""},
        {{"--screenshot", "a.png", "--at", "inf"},
         "siegepath: --at must be a number of seconds, not \"inf\""},
        {{"--screenshot", "a.png", "--at", "1e9"}, "siegepath: --at must be at most 600 seconds"},
        {{"--screenshot", "a.png", "--at", "-0.5"}, "siegepath: --at must be at least 0 seconds"},
        {{"--screenshot", "a.png", "--at", "2s"}, "siegepath: --at must be a number of seconds, not \"2s\""},
        {{"--show-consent", "both"}, "siegepath: --show-consent must be legal or ads, not \"both\""},
        {{"--headless"},
         "siegepath: --headless needs --autoplay, --frames N or --screenshot FILE --at SECONDS to know when "
         "to "
         "stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // An empty optional never equals 2, so accepted arguments fail here as well as a wrong
        // code.
        ASSERT_EQ(parsed.exitCode, 2);
        // The full text is compared, so the hint must follow on the second line without a trailing
        // newline.
        EXPECT_EQ(parsed.message, std::string(c.firstLine) + "\nRun siegepath --help for the options.");
    }
}

TEST(CommandLine, ReadsNumbersAtTheirBounds) {
    // The limits themselves are allowed: 2147483647 is the largest 32-bit int and 4294967295 the
    // largest 32-bit unsigned value. One more is refused in the table above.
    const ParsedCommandLine parsed = ParseCommandLine({"--headless", "--frames", "2147483647", "--seed",
                                                       "4294967295", "--screenshot", "a.png", "--at", "600"});
    ASSERT_FALSE(parsed.exitCode) << parsed.message;
    EXPECT_EQ(parsed.options.frames, 2147483647);
    EXPECT_EQ(parsed.options.seed, 4294967295u);
    EXPECT_EQ(parsed.options.screenshotAt, 600.0);

    const ParsedCommandLine low =
        ParseCommandLine({"--headless", "--autoplay", "--levels", "1000", "--frames", "0", "--verbose"});
    ASSERT_FALSE(low.exitCode) << low.message;
    EXPECT_EQ(low.options.levels, 1000);
    EXPECT_EQ(low.options.frames, 0);
    EXPECT_TRUE(low.options.verbose);
}

TEST(CommandLine, OtherMistakesAlsoExitWithTwo) {
    // Naming the type of the first element lets the list's type be deduced for the braces after
    // it. The mistakes are an unknown option, a missing value, a screenshot without its time and
    // autoplay without headless.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--frames"}, {"--screenshot", "a.png"}, {"--autoplay"}}) {
        SCOPED_TRACE(Joined(args));
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_TRUE(parsed.message.starts_with("siegepath: ")) << parsed.message;
    }
    // Help sets the exit code to 0, which differs from leaving it empty.
    EXPECT_EQ(ParseCommandLine({"--help"}).exitCode, 0);
}

// Numbers are read as text (so a refusal can say what is allowed), but the help names each as the
// number it is, with the range the check enforces.
TEST(CommandLine, TheHelpLabelsEveryNumberWithItsKindAndRange) {
    const ParsedCommandLine help = ParseCommandLine({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    struct Case {
        const char* option;
        const char* label;
    };
    const Case cases[] = {
        {"--frames", "INT in [0 - 2147483647]"}, {"--at", "SECONDS in [0 - 600]"},
        {"--seed", "INT in [0 - 4294967295]"},   {"--levels", "INT in [1 - 1000]"},
        {"--army", "INT in [1 - 5000]"},         {"--show-consent", "legal|ads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // The blanks on both sides pick out the option's own row, not a longer option name or a
        // mention inside a sentence.
        const std::size_t at = help.message.find(std::string("  ") + c.option + " ");
        ASSERT_NE(at, std::string::npos) << help.message;
        // On a last row without a newline, find gives npos and substr stops at the end of the
        // text.
        const std::string line = help.message.substr(at, help.message.find('\n', at) - at);
        EXPECT_NE(line.find(c.label), std::string::npos) << line;
        // A row must not fall back to the general label TEXT, even though its value is read as
        // text.
        EXPECT_EQ(line.find("TEXT"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace game
