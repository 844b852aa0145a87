/*
 * Pins the minute and second text: both parts are padded to two digits, and minutes past 99 keep
 * their third digit.
 */
#include <gtest/gtest.h>

#include "battle/TimerText.h"

namespace game {
namespace {

TEST(TimerText, PadsToTwoDigitsAndKeepsLongMinutes) {
    EXPECT_EQ(FormatMinutesSeconds(2, 5), "02:05");
    EXPECT_EQ(FormatMinutesSeconds(0, 59), "00:59");
    EXPECT_EQ(FormatMinutesSeconds(0, 0), "00:00");
    EXPECT_EQ(FormatMinutesSeconds(100, 0), "100:00");
}

}  // namespace
}  // namespace game
