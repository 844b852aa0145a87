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

// The shipped configuration's shape with a short battle (6 s), for runs that play whole levels.
inline constexpr const char* kShortLevel = R"({"variant":"test","settings":[{"id":"main","levelTime":6,
  "shipDamageRadius":1.5,"shipSpeed":1.2,"obstaclesMin":2,"obstaclesMax":5,"troopDurationPath":20,
  "botAiDrawPath":false,"canControlRedWeapons":false,"waitFinishedLevelPopup":1.5}],
  "weapons":[{"id":"ballista","radiusMin":2,"radiusMax":7,"reloadTime":2.5,"damageRadius":0.6,"force":100,
  "dragAndDrop":false},{"id":"catapult","radiusMin":3,"radiusMax":9,"reloadTime":4,"damageRadius":1.5,
  "force":80,"dragAndDrop":false}]})";

}  // namespace game
