#pragma once
// Where a desktop program of ours finds its data and its built-in resources. The game and the
// developer tools use the same rules, so a tool sees exactly what the game keeps.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/<appName>, else ~/.local/share/<appName>; nullopt when neither is known.
std::optional<std::filesystem::path> DefaultDataDirectory(std::string_view appName);

// The resources/ folder next to the running binary (the build copies it there), else `fallback`.
std::filesystem::path ResourceRootBesideExecutable(const std::filesystem::path& fallback);

}  // namespace engine
