#pragma once
// The value of one field of a configuration item, kept with the exact type of its record field.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace MirelModules::GameConfiguration {

using ConfigValue = std::variant<float, std::int32_t, bool, std::string>;

// Every field of an item except its id, keyed by the field's JSON key. The keys are the item
// classes' own field names (literals that live as long as the program), so filling a dictionary
// copies no key text.
using ConfigDict = std::map<std::string_view, ConfigValue, std::less<>>;

}  // namespace MirelModules::GameConfiguration
