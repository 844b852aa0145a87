#pragma once
// Built-in resources: text files below resources/, found by path without extension
// ("Configs/GameConfig" is resources/Configs/GameConfig.json or .txt), as data assets are.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Resources {

// The folder built-in resources are read from. The app sets it at start-up; tests set it to the
// source tree's resources/.
void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();

// The text of the resource, or nullopt when there is none. Tries the exact path, then .json, then .txt.
std::optional<std::string> LoadText(std::string_view path);
bool Exists(std::string_view path);

// Test helper: replaces one resource for the helper's lifetime; nullopt hides it. Overrides of the
// same path nest: the earlier one is back when the later one ends.
class ScopedOverride {
public:
    ScopedOverride(std::string path, std::optional<std::string> text);
    ~ScopedOverride();
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    std::string m_path;
    bool m_hadPrevious = false;
    std::optional<std::string> m_previous;
};

}  // namespace engine::Resources
