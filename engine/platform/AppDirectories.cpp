/*
 * Works out the data and resource folders from the environment and the running binary's path,
 * creating neither.
 */
#include "engine/platform/AppDirectories.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {
const char* NonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty XDG_DATA_HOME leads on to HOME.
    return value != nullptr && *value != '\0' ? value : nullptr;
}
}  // namespace

std::optional<std::filesystem::path> DefaultDataDirectory(std::string_view appName) {
    if (const char* xdg = NonEmptyEnvironment("XDG_DATA_HOME")) return std::filesystem::path(xdg) / appName;
    if (const char* home = NonEmptyEnvironment("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / appName;
    }
    return std::nullopt;
}

std::filesystem::path ResourceRootBesideExecutable(const std::filesystem::path& fallback) {
    std::error_code error;
    // On Linux this link names the running binary; the error code replaces an exception when it
    // cannot be read.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return fallback;
    const std::filesystem::path beside = executable.parent_path() / "resources";
    return std::filesystem::is_directory(beside, error) ? beside : fallback;
}

}  // namespace engine
