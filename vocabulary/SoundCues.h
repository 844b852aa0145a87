/*
 * Names the sounds as compile-time constants, gathers them in one array for code that must go
 * through them all, and picks the release sound that fits a weapon type.
 */
#pragma once
// The game's sound cues: each names resources/Sounds/<cue>.wav and is played with
// engine::Sound::Play. Every cue is loaded, and so checked, when the app starts.
#include <array>
#include <string_view>

#include "vocabulary/TeamEnums.h"

namespace game::SoundCues {

inline constexpr std::string_view BallistaRelease = "ballista_release";
inline constexpr std::string_view CatapultRelease = "catapult_release";
inline constexpr std::string_view WeaponPull = "weapon_pull";
inline constexpr std::string_view Hit = "hit";
inline constexpr std::string_view Splash = "splash";
inline constexpr std::string_view Death = "death";
inline constexpr std::string_view ShipBlast = "ship_blast";
inline constexpr std::string_view CastleFall = "castle_fall";
inline constexpr std::string_view Button = "button";
inline constexpr std::string_view CountdownTick = "countdown_tick";
inline constexpr std::string_view CountdownGo = "countdown_go";
inline constexpr std::string_view Victory = "victory";
inline constexpr std::string_view Defeat = "defeat";
inline constexpr std::string_view MusicLoop = "music_loop";

// The element type and the length, now 14, are deduced from the list. A cue added above does not
// enter it by itself and must be written here as well.
inline constexpr std::array All = {BallistaRelease, CatapultRelease, WeaponPull, Hit,      Splash,
                                   Death,           ShipBlast,       CastleFall, Button,   CountdownTick,
                                   CountdownGo,     Victory,         Defeat,     MusicLoop};

// Catapult gets its own cue and every other value falls back to the ballista's, so a new weapon
// type would sound like a ballista until it is given a case here.
constexpr std::string_view Release(EWeaponType weapon) {
    return weapon == EWeaponType::Catapult ? CatapultRelease : BallistaRelease;
}

}  // namespace game::SoundCues
