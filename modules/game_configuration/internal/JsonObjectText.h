#pragma once
// The texts the module reads (configurations, variants, server settings) are each one JSON object.
#include <nlohmann/json.hpp>
#include <string_view>

namespace MirelModules::GameConfiguration {

// Parses a text that must be one JSON object. Throws ConfigFormatError for a text nested too deep
// (the parse stops at the first level past the limit, so nothing later can exhaust the stack), one
// that does not parse, or another kind of value (with `notAnObject` as the message).
nlohmann::json ParseJsonObject(std::string_view text, const char* notAnObject);

}  // namespace MirelModules::GameConfiguration
