#pragma once
// Small text helpers shared by the configuration readers.
#include <string_view>
#include <vector>

namespace MirelModules::GameConfiguration {

// Splits at every `separator`, keeping empty parts ("a..b" gives "a", "", "b"; "" gives one "").
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator);

// The text without white space at either end.
std::string_view TrimWhiteSpace(std::string_view text);

// Missing, empty or only white space.
bool IsNullOrWhiteSpace(std::string_view text);

}  // namespace MirelModules::GameConfiguration
