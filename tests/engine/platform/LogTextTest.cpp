/*
 * Checks how log text is built, without any sink, through tables of inputs and exact results. It
 * covers the escaping of unprintable bytes, the colour markup, and the step that splits a message
 * into prefixed lines and applies both.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/internal/LogMarkup.h"
#include "engine/platform/internal/LogText.h"

namespace engine {
namespace {

TEST(LogPrintable, PrintableUtf8StaysAndEverythingElseIsEscaped) {
    struct Case {
        const char* why;
        // A std::string rather than a char pointer, so the case with a NUL byte keeps all its 3
        // bytes.
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain text", "plain", "plain"},
        {"a line break cannot start a line", "id\nFORGED line", "id\\nFORGED line"},
        {"other C0 controls and DEL", "\r\t\x01\x7f", "\\r\\t\\x01\\x7f"},
        {"ESC cannot start a sequence", "\x1b[2Jgone", "\\x1b[2Jgone"},
        {"a NUL byte", std::string("a\0b", 3), "a\\x00b"},
        {"backslashes stay", "C:\\path\\n", "C:\\path\\n"},
        {"printable UTF-8 stays", "é ü 日本 🙂", "é ü 日本 🙂"},
        {"C1 controls: NEL and CSI",
         "a\xc2\x85z\xc2\x9b"
         "2J",
         "a\\u0085z\\u009b2J"},
        {"line and paragraph separators", "a\xe2\x80\xa8z\xe2\x80\xa9", "a\\u2028z\\u2029"},
        {"bidirectional override and isolate",
         "\xe2\x80\xae"
         "abc\xe2\x81\xa6",
         "\\u202eabc\\u2066"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"bytes that never start UTF-8", "\xff\xfe\xc0\xc1", "\\xff\\xfe\\xc0\\xc1"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a sequence cut short at the end", "ok\xe2\x82", "ok\\xe2\\x82"},
        {"a sequence cut short by ASCII", "\xe2\x82z", "\\xe2\\x82z"},
        {"an encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"the highest code point stays", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Backslashes pass through unescaped, so a typed backslash and n look the same as an
        // escaped line break.
        EXPECT_EQ(Log::Printable(c.text), c.shown);
        // The log's sinks escape every line again: an escaped text must come through unchanged.
        EXPECT_EQ(Log::Printable(c.shown), c.shown);
    }
}

TEST(LogLines, EveryLineGetsThePrefixAndTheMarkupBecomesColourOrGoes) {
    struct Case {
        const char* text;
        bool colour;
        const char* lines;
    };
    // A break at the end adds no empty line, but one between two breaks is kept, and an empty
    // message still gives one line. With colour on, each line ends in a reset before its break, so
    // no colour runs into the next prefix. Escape bytes from the message itself are still escaped
    // then.
    const Case cases[] = {
        {"one", false, "P one\n"},
        {"first\nsecond", false, "P first\nP second\n"},
        {"ends in a break\n", false, "P ends in a break\n"},
        {"blank\n\nbetween", false, "P blank\nP \nP between\n"},
        {"", false, "P \n"},
        {"<color=#00B6FF>[Analytics Module] </color>hello", false, "P [Analytics Module] hello\n"},
        {"<color=#FFC700>[MirelDebug] </color>a\nb", true,
         "P \x1b[38;2;255;199;0m[MirelDebug] \x1b[39ma\x1b[0m\nP b\x1b[0m\n"},
        {"ESC \x1b]0;title\x07 and \r", true, "P ESC \\x1b]0;title\\x07 and \\r\x1b[0m\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        AppendLogLines(out, "P ", c.text, c.colour);
        EXPECT_EQ(out, c.lines);
    }
}

TEST(LogMarkup, ColourTagsBecomeAnsiOrGoAndEverythingElseStays) {
    struct Case {
        const char* text;
        const char* coloured;
        const char* plain;
    };
    // An opening tag needs exactly six hex digits and its closing bracket: D9E042 gives 217, 224
    // and 66, while +1+2+3 has the right length but is no hex. Tags are not paired, so a closing
    // tag is converted even where its opening one was kept as text. After a stray bracket the
    // search goes on at the next character, which finds the tag in the doubled one.
    const Case cases[] = {
        {"<color=#00B6FF>[Analytics Module] </color>hello",
         "\x1b[38;2;0;182;255m[Analytics Module] \x1b[39mhello", "[Analytics Module] hello"},
        {"<color=#d9e042>lower case</color>", "\x1b[38;2;217;224;66mlower case\x1b[39m", "lower case"},
        {"plain text", "plain text", "plain text"},
        // Not a colour: kept as written.
        {"<color=#12345>short</color>", "<color=#12345>short\x1b[39m", "<color=#12345>short"},
        {"<color=#GG0000>x", "<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=#+1+2+3>x", "<color=#+1+2+3>x", "<color=#+1+2+3>x"},
        {"<color=#FFC700", "<color=#FFC700", "<color=#FFC700"},
        {"a < b > c <<color=#000000>d", "a < b > c <\x1b[38;2;0;0;0md", "a < b > c <d"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MarkupToAnsi(c.text), c.coloured);
        EXPECT_EQ(WithoutMarkup(c.text), c.plain);
    }
}

}  // namespace
}  // namespace engine
