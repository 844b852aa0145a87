#pragma once
// The value of one field of a configuration item, kept with the exact type of its record field.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace MirelModules::GameConfiguration {

using ConfigValue = std::variant<float, std::int32_t, bool, std::string>;

// Every field of an item except its id, keyed by the field's JSON key.
using ConfigDict = std::map<std::string, ConfigValue, std::less<>>;

}  // namespace MirelModules::GameConfiguration
