#pragma once
// One autoplayed level as the game's --level-log writes it, with where it was played.
#include <optional>
#include <string>
#include <string_view>

namespace balance {

// Per side and weapon: [blue, red][ballista, catapult].
struct WeaponCounts {
    int counts[2][2] = {};
    int& At(int side, int weapon) { return counts[side][weapon]; }
    int At(int side, int weapon) const { return counts[side][weapon]; }
};

inline constexpr const char* kSideNames[2] = {"blue", "red"};
inline constexpr const char* kWeaponNames[2] = {"ballista", "catapult"};

struct LevelRecord {
    std::string variant;
    int match = 0;
    unsigned seed = 0;
    int level = 0;
    bool victory = false;
    std::string decidedBy;
    int blueAlive = 0;
    int redAlive = 0;
    double battleSeconds = 0.0;
    WeaponCounts shots;
    WeaponCounts kills;
};

// Reads one level-log line into `record` (its variant, match and seed are left as they are).
// nullopt on success, else what is wrong with the line.
std::optional<std::string> ReadLevelLine(std::string_view line, LevelRecord& record);

}  // namespace balance
