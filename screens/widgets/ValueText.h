#pragma once
// How the value labels write their values: integers in plain decimal, floats in the general format
// with at most 7 significant digits, no trailing zeros and '.' as the decimal separator on every
// device (1.5 -> "1.5", 2 -> "2").
#include <cstdint>
#include <string>

namespace game {

std::string ValueText(std::int32_t value);
std::string ValueText(float value);

}  // namespace game
