#pragma once
// The game configuration text the scene fixtures read: one "main" settings record with the numbers
// a test sets, and the weapons records it brings. One builder, so a field the settings gain is
// added here once.
#include <sstream>
#include <string>

namespace game::testing {

struct MainSettingsRecord {
    float levelTime = 600.0f;
    float shipDamageRadius = 1.5f;
    float shipSpeed = 2.0f;
    int obstaclesMin = 0;
    int obstaclesMax = 0;
    float troopDurationPath = 10.0f;
    bool botAiDrawPath = false;
    bool canControlRedWeapons = false;
    float waitFinishedLevelPopup = 1.0f;
};

// A configuration text of variant "test" with `settings` and the weapons records `weaponsJson`
// (the array's items).
inline std::string SettingsJson(const MainSettingsRecord& settings, const std::string& weaponsJson = {}) {
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    std::ostringstream json;
    json << R"({"variant":"test","settings":[{"id":"main","levelTime":)" << settings.levelTime
         << R"(,"shipDamageRadius":)" << settings.shipDamageRadius << R"(,"shipSpeed":)" << settings.shipSpeed
         << R"(,"obstaclesMin":)" << settings.obstaclesMin << R"(,"obstaclesMax":)" << settings.obstaclesMax
         << R"(,"troopDurationPath":)" << settings.troopDurationPath << R"(,"botAiDrawPath":)"
         << flag(settings.botAiDrawPath) << R"(,"canControlRedWeapons":)"
         << flag(settings.canControlRedWeapons) << R"(,"waitFinishedLevelPopup":)"
         << settings.waitFinishedLevelPopup << R"(}],"weapons":[)" << weaponsJson << "]}";
    return json.str();
}

}  // namespace game::testing
