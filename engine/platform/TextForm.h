#pragma once
// The one text form of values the modules store and send: integers in decimal, booleans
// "True"/"False", 32-bit floats in general format with up to 7 significant digits, 64-bit floats
// with up to 15, always "." as the decimal separator, whatever the locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::TextForm {

std::string Of(bool value);
std::string Of(std::int32_t value);
std::string Of(std::int64_t value);
std::string Of(std::uint32_t value);
std::string Of(std::uint64_t value);
std::string Of(float value);
std::string Of(double value);
inline std::string Of(std::string_view value) { return std::string(value); }
inline std::string Of(const char* value) { return value ? std::string(value) : std::string(); }

}  // namespace engine::TextForm
