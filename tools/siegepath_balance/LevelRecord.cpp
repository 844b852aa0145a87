/*
 * Turns one JSON line of a level log into a LevelRecord. ReadLevelLine checks the outcome and
 * copies the fields, and ReadCounts fills the shot and kill tables by side and weapon name. A
 * missing key or wrong type throws inside either one and comes back as error text.
 */
#include "tools/siegepath_balance/LevelRecord.h"

#include <nlohmann/json.hpp>

namespace balance {

namespace {

void ReadCounts(const nlohmann::json& by, WeaponCounts& counts) {
    for (int side = 0; side < 2; ++side) {
        const auto& weapons = by.at(kSideNames[side]);
        for (int weapon = 0; weapon < 2; ++weapon) counts.At(side, weapon) = weapons.at(kWeaponNames[weapon]);
    }
}

}  // namespace

// Fields are written as they are read, so after an error `record` may be half filled and should be
// dropped.
std::optional<std::string> ReadLevelLine(std::string_view line, LevelRecord& record) {
    try {
        const auto json = nlohmann::json::parse(line);
        record.level = json.at("level").get<int>();
        const auto outcome = json.at("outcome").get<std::string>();
        // Checked before the bool is set, or a misspelt outcome would count as a defeat.
        if (outcome != "victory" && outcome != "defeat") return "the outcome '" + outcome + "' is unknown";
        record.victory = outcome == "victory";
        record.decidedBy = json.at("decidedBy").get<std::string>();
        record.blueAlive = json.at("blueAlive").get<int>();
        record.redAlive = json.at("redAlive").get<int>();
        record.battleSeconds = json.at("battleSeconds").get<double>();
        ReadCounts(json.at("shots"), record.shots);
        ReadCounts(json.at("kills"), record.kills);
    } catch (const nlohmann::json::exception& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace balance
