/*
 * Checks the conversion between duration texts and seconds in both directions, mostly through
 * tables of inputs and expected results. The parsing tests separate texts of the wrong shape,
 * unknown units and values out of range, and the printing test covers the choice of unit and
 * plural.
 */
#include <gtest/gtest.h>

#include "modules/game_configuration/Duration.h"

namespace MirelModules::GameConfiguration {
namespace {

TEST(Duration, ParsesNumberAndUnit) {
    // Each text has exactly one space, and either side of it may be empty: "10 " counts as seconds
    // and " m" as zero minutes.
    const struct {
        const char* text;
        float seconds;
    } cases[] = {
        {"2 hours", 7200.0f}, {"1.5 m", 90.0f},  {"3 weeks", 1814400.0f}, {"10 ", 10.0f},
        {" m", 0.0f},         {"30 s", 30.0f},   {"1 d", 86400.0f},       {"2 mins", 120.0f},
        {"1 w", 604800.0f},   {"-1 sec", -1.0f}, {"4 h", 14400.0f},       {"0.5 day", 43200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(Duration::ParseToSeconds(c.text), c.seconds);
        EXPECT_FLOAT_EQ(static_cast<float>(Duration(std::string_view(c.text))), c.seconds);
    }
}

TEST(Duration, RefusesOtherShapesAndUnits) {
    // These have no space or two of them, so they do not split into one number and one unit.
    for (const char* text : {"10", "5  min", " 5 min", "5\tmin", "", "1 2 s"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Duration::ParseToSeconds(text), DurationSyntaxError);
    }
    // Units are case-sensitive, and the message quotes the unit as it was written.
    for (const auto& [text, message] :
         {std::pair{"5 Min", "Incorrect interval 'Min'"}, std::pair{"5 hrs", "Incorrect interval 'hrs'"}}) {
        try {
            Duration::ParseToSeconds(text);
            ADD_FAILURE() << text << " parsed";
        } catch (const DurationFormatError& failure) {
            EXPECT_STREQ(failure.what(), message);
        }
    }
    // Spans no float holds are refused rather than read as infinity or "not a number".
    for (const char* text : {"five s", "5x s", "1e39 s", "3e38 weeks", "inf s", "nan s", "-inf h"}) {
        SCOPED_TRACE(text);
        // "1e39" is itself beyond a float, whereas "3e38" fits and overflows only when multiplied
        // by the 604800 seconds of a week.
        EXPECT_THROW(Duration::ParseToSeconds(text), std::invalid_argument);
    }
}

TEST(Duration, PrintsInTheLargestUnitThatFits) {
    // The unit changes exactly at its own length: 59 stays in seconds and 60 becomes a minute.
    // Anything below one second, negative spans included, prints as empty text.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, ""},
        {-5.0f, ""},
        {0.5f, ""},
        {59.0f, "59 seconds"},
        {1.0f, "1 second"},
        {60.0f, "1 minute"},
        {90.0f, "1.5 minutes"},
        {5400.0f, "1.5 hours"},
        {86400.0f, "1 day"},
        {1209600.0f, "2 weeks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Duration(c.seconds).ToString(), c.text);
    }
}

TEST(Duration, UnitTable) {
    using I = Duration::Interval;
    EXPECT_EQ(Duration::IntervalToString(I::MINUTE, 1.0f), "minute");
    EXPECT_EQ(Duration::IntervalToString(I::MINUTE, 1.5f), "minutes");
    // A value outside the enumeration has no name, and its length is zero seconds; neither call
    // throws.
    EXPECT_EQ(Duration::IntervalToString(static_cast<I>(7), 2.0f), std::nullopt);
    EXPECT_FLOAT_EQ(Duration::IntervalToSeconds(I::DAY), 86400.0f);
    EXPECT_FLOAT_EQ(Duration::IntervalToSeconds(static_cast<I>(-1)), 0.0f);
    EXPECT_EQ(Duration::ParseDurationInterval("secs"), I::SECOND);
    EXPECT_EQ(Duration::ParseDurationInterval("hours"), I::HOUR);
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
