#pragma once
#include <string_view>

namespace MirelModules::Analytics {

// Stands for a value of none wherever a value must be stored or sent as text.
inline constexpr std::string_view STRING_NULL_VALUE = "__ANALYTICS_MODULE_NULL_VALUE";

}  // namespace MirelModules::Analytics
