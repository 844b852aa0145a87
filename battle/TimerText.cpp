/*
 * Builds the timer's clock text.
 */
#include "battle/TimerText.h"

#include <cstdio>

namespace game {

std::string FormatMinutesSeconds(int minutes, int seconds) {
    // Two 11-character ints, colon and terminator need 24.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

}  // namespace game
