#pragma once
// Date-times as the stored records keep them: a 64-bit value whose low 62 bits count 100 ns ticks
// since 0001-01-01 00:00:00 UTC and whose two top bits 01 mark the value as UTC. 0 means never set
// and reads back as 0001-01-01. All calendar values are of the UTC date.
//
// Arithmetic is done on ticks: year 1 lies far outside what a system_clock time point can hold.
#include <cstdint>
#include <string>

#include "engine/platform/Clock.h"

namespace MirelModules::Analytics::DateTimeBinary {

inline constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
inline constexpr std::int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;

std::int64_t TicksOf(engine::UtcTime time);
std::int64_t ToBinary(engine::UtcTime time);
std::int64_t TicksFromBinary(std::int64_t binary);

std::int32_t Year(std::int64_t ticks);
std::int32_t DayOfYear(std::int64_t ticks);    // 1..366
std::int32_t Weekday(std::int64_t ticks);      // Monday 1 .. Sunday 7
std::int32_t WeekOfYear(std::int64_t ticks);   // weeks start on Monday; week 1 holds 1 January
std::string DayText(std::int64_t ticks);       // "yyyy-MM-dd"
std::string DateTimeText(std::int64_t ticks);  // "MM/dd/yyyy HH:mm:ss"

}  // namespace MirelModules::Analytics::DateTimeBinary
