#pragma once
// Event parameters and user properties: text keys mapped to a text, a 32-bit integer, a 32-bit
// float, a 64-bit float, a bool or no value. Every module that reports to analytics uses this map.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace MirelModules::Analytics {

// std::monostate is "no value" (null).
using ParameterValue = std::variant<std::monostate, std::string, std::int32_t, float, double, bool>;

// Ordered by key so that logs and stored forms come out the same on every run; the order of entries
// carries no meaning otherwise.
using ParameterMap = std::map<std::string, ParameterValue, std::less<>>;

inline bool IsNone(const ParameterValue& value) { return std::holds_alternative<std::monostate>(value); }

// The shared text form of a value (decimal integers, "True"/"False", floats with 7 or 15
// significant digits and "." as separator); no value gives the empty text.
std::string ParameterText(const ParameterValue& value);

}  // namespace MirelModules::Analytics
