/*
 * Converts between system time, tick counts and the stored 64-bit form, and derives calendar
 * values from ticks. The calendar functions go through DayOf, which shifts the count to the Unix
 * epoch and rounds down to a whole day. They take plain ticks, so a stored value has to pass
 * through TicksFromBinary first.
 */
#include "modules/analytics/internal/DateTimeBinary.h"

#include <chrono>
#include <cstdio>

namespace MirelModules::Analytics::DateTimeBinary {

namespace {

constexpr std::int64_t TICKS_AT_UNIX_EPOCH = 621'355'968'000'000'000;
constexpr std::int64_t KIND_UTC = std::int64_t{1} << 62;
constexpr std::int64_t TICKS_MASK = KIND_UTC - 1;

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Integer division truncates toward zero, which would put times before 1970 on the following day.
// One tick before the epoch, -1 / TICKS_PER_DAY, gives 0 by truncation but -1 here, which is
// 1969-12-31.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

std::chrono::sys_days DayOf(std::int64_t ticks) {
    return std::chrono::sys_days{std::chrono::days{FloorDiv(ticks - TICKS_AT_UNIX_EPOCH, TICKS_PER_DAY)}};
}

std::chrono::year_month_day DateOf(std::int64_t ticks) { return std::chrono::year_month_day{DayOf(ticks)}; }

}  // namespace

std::int64_t TicksOf(engine::UtcTime time) {
    return std::chrono::floor<Ticks>(time.time_since_epoch()).count() + TICKS_AT_UNIX_EPOCH;
}

// Masking clears the two top bits before bit 62 is set, so the result is never negative.
std::int64_t ToBinary(engine::UtcTime time) { return (TicksOf(time) & TICKS_MASK) | KIND_UTC; }

std::int64_t TicksFromBinary(std::int64_t binary) { return binary & TICKS_MASK; }

std::int32_t Year(std::int64_t ticks) { return static_cast<int>(DateOf(ticks).year()); }

std::int32_t DayOfYear(std::int64_t ticks) {
    const auto date = DateOf(ticks);
    const std::chrono::sys_days firstOfYear{date.year() / std::chrono::January / 1};
    return static_cast<std::int32_t>((DayOf(ticks) - firstOfYear).count()) + 1;
}

std::int32_t Weekday(std::int64_t ticks) {
    return static_cast<std::int32_t>(std::chrono::weekday{DayOf(ticks)}.iso_encoding());
}

// Adds the days by which 1 January follows a Monday, then counts sevens. 1 January 2021 was a
// Friday, offset 4: Sunday the 3rd gives (2 + 4) / 7 + 1 = 1 and Monday the 4th gives (3 + 4) / 7
// + 1 = 2.
std::int32_t WeekOfYear(std::int64_t ticks) {
    const auto date = DateOf(ticks);
    const std::chrono::sys_days firstOfYear{date.year() / std::chrono::January / 1};
    const auto firstWeekdayFromMonday =
        static_cast<std::int32_t>(std::chrono::weekday{firstOfYear}.iso_encoding()) - 1;
    return (DayOfYear(ticks) - 1 + firstWeekdayFromMonday) / 7 + 1;
}

std::string DayText(std::int64_t ticks) {
    const auto date = DateOf(ticks);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string DateTimeText(std::int64_t ticks) {
    const auto date = DateOf(ticks);
    // What is left of the day in whole seconds, fractions dropped; 3725 prints as 01:02:05.
    const std::int64_t secondsOfDay =
        (ticks - FloorDiv(ticks, TICKS_PER_DAY) * TICKS_PER_DAY) / TICKS_PER_SECOND;
    char text[64];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60),
                  static_cast<int>(secondsOfDay % 60));
    return text;
}

}  // namespace MirelModules::Analytics::DateTimeBinary
