#pragma once
// Headless test runs of the whole app, each on a data dir of its own: named for the run and this
// process under the temp folder, so test processes running side by side never share a store.
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/platform/Resources.h"

namespace game {

inline std::filesystem::path TestDataDir(const std::string& runName) {
    return std::filesystem::temp_directory_path() /
           ("siegepath-" + runName + "-" + std::to_string(::getpid()));
}

inline AppOptions HeadlessOptions(const std::string& runName, std::optional<unsigned> seed = std::nullopt) {
    AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = TestDataDir(runName).string();
    return options;
}

// Replaces the game configuration the app ships, the default and every shipped variant, while it
// lives: whichever variant a data dir has chosen, the game reads this text.
class ScopedShippedConfiguration {
public:
    explicit ScopedShippedConfiguration(std::optional<std::string> text)
        : m_default("Configs/GameConfig", text),
          m_a("Configs/GameConfig_A", text),
          m_b("Configs/GameConfig_B", text) {}

private:
    engine::Resources::ScopedOverride m_default;
    engine::Resources::ScopedOverride m_a;
    engine::Resources::ScopedOverride m_b;
};

}  // namespace game
