#pragma once
// Side and kind enumerations shared by the battle, the units and the screens. The numbers are
// stored in authored content and compared in code, so they are fixed.
#include <cstdint>

namespace game {

enum class ETeamSide : std::int32_t {
    Up = 0,    // red, the bot opponent, at the top of the battlefield
    Down = 1,  // blue, the player, at the bottom
};

enum class EWeaponType : std::int32_t {
    Ballista = 0,
    Catapult = 1,
};

// The kinds of the unit icon strip; the icon behaviour exposes it as IconUnit::EType.
// Note the numbering differs from EWeaponType.
enum class EIconUnitType : std::int32_t {
    Locked = 0,
    Ballista = 1,
    Catapult = 2,
    Molotov = 3,
    PetardMan = 4,
    Ship = 5,
};

// What decided a level: the referee names it at the moment it decides, and the end of the level
// carries it, so nothing has to guess it afterwards from the state the battle left.
enum class ELevelEndCause : std::int32_t {
    None = 0,
    CastleFell = 1,
    ArmyBeaten = 2,
    TimeRanOut = 3,
};

}  // namespace game
