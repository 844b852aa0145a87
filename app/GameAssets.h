#pragma once
// The authored assets of the game that live for the whole app run: the unit data assets, the
// level variable, the bot names and the templates the game scene instantiates during play.
#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "screens/BotSettingsCollection.h"
#include "units/projectiles/ProjectileTemplates.h"
#include "vocabulary/TypeVariable.h"
#include "vocabulary/UnitAssets.h"

namespace game {

struct GameAssets {
    GameAssets();

    IntVariable level{1};
    Soldier soldierBlue{ETeamSide::Down};
    Soldier soldierRed{ETeamSide::Up};
    Troop troopBlue{ETeamSide::Down};
    Troop troopRed{ETeamSide::Up};
    Castle castleBlue{ETeamSide::Down};
    Castle castleRed{ETeamSide::Up};
    Weapon ballista{EWeaponType::Ballista, "ballista"};
    Weapon catapult{EWeaponType::Catapult, "catapult"};
    Projectile bolt;
    Projectile stone;
    Ship ship;
    BotSettingsCollection bots;

    std::vector<engine::Template> obstacles;
    std::vector<engine::Template> formationsBlue;
    std::vector<engine::Template> formationsRed;

    // The pre-placed weapons of each side.
    engine::Template ballistaBlue;
    engine::Template catapultBlue;
    engine::Template ballistaRed;
    engine::Template catapultRed;
    // Blue petard men, shown by their icon.
    engine::Template petardManBlue;

    static std::vector<const engine::Template*> Pointers(const std::vector<engine::Template>& templates);
};

}  // namespace game
