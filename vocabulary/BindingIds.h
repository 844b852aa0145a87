#pragma once
// The ids under which the game scene binds more than one instance of a type. A parameter that asks
// for a castle always names its id, since two castles are bound.
namespace game {

inline constexpr const char* CASTLE_BLUE = "CastleBlue";
inline constexpr const char* CASTLE_RED = "CastleRed";

}  // namespace game
