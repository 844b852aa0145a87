#pragma once
// The game's look in one place: which drawing (a resource under resources/Art) each thing of the
// scene shows, at what size, and the particle bursts of its effects. An artist replaces a drawing
// by replacing its file; the names here stay.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "vocabulary/TeamEnums.h"

namespace game::art {

// The sides' colours: never used for anything but a side.
inline constexpr engine::Color kBlue{0.18f, 0.44f, 0.91f, 1.0f};
inline constexpr engine::Color kRed{0.89f, 0.25f, 0.18f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.79f, 0.24f, 1.0f};
inline constexpr engine::Color kInk{0.12f, 0.13f, 0.21f, 1.0f};
engine::Color SideColour(ETeamSide side);
const char* SideName(ETeamSide side);

std::vector<std::string> SoldierWalk(ETeamSide side);
std::vector<std::string> PetardManWalk(ETeamSide side);
std::string SoldierFallen(ETeamSide side);
// "Standing", "Damaged" or "Fallen".
std::string Castle(ETeamSide side, const char* state);
// Idle, aimed weakly, aimed strongly, released (see WeaponLook).
std::vector<std::string> BallistaFrames();
std::vector<std::string> CatapultFrames();

inline constexpr const char* kWeaponPlatform = "Art/Weapons/Platform";
inline constexpr const char* kBolt = "Art/Projectiles/Bolt";
inline constexpr const char* kStone = "Art/Projectiles/Stone";
inline constexpr const char* kStoneShadow = "Art/Projectiles/StoneShadow";
inline constexpr const char* kShip = "Art/Ships/Ship";
inline constexpr const char* kBlastArea = "Art/Ships/BlastArea";
inline constexpr const char* kGrass = "Art/Field/Grass";
inline constexpr const char* kWaterLane = "Art/Field/WaterLane";
inline constexpr const char* kTree = "Art/Obstacles/Tree";
inline constexpr const char* kRock = "Art/Obstacles/Rock";
inline constexpr const char* kCrates = "Art/Obstacles/Crates";
inline constexpr const char* kPuff = "Art/Effects/Puff";
inline constexpr const char* kSpark = "Art/Effects/Spark";
inline constexpr const char* kChip = "Art/Effects/Chip";
inline constexpr const char* kRing = "Art/Effects/Ring";
inline constexpr const char* kIconBallista = "Art/Icons/Ballista";
inline constexpr const char* kIconCatapult = "Art/Icons/Catapult";
inline constexpr const char* kIconShips = "Art/Icons/Ships";
inline constexpr const char* kIconPetards = "Art/Icons/Petards";
inline constexpr const char* kButton = "Art/UI/Button";
inline constexpr const char* kPanel = "Art/UI/Panel";
inline constexpr const char* kGlow = "Art/Effects/Glow";

// Every drawing named above, for loading them all up front and for the test that they load.
std::vector<std::string> AllDrawings();

// The particle system the units' effects go to.
inline constexpr const char* kEffectsName = "Effects";

namespace bursts {
// A little dust where a walking soldier steps.
engine::ParticleBurst StepDust();
// Sparks and a puff where a unit is struck down.
engine::ParticleBurst HitSparks();
engine::ParticleBurst HitPuff();
// Sparkles left behind by the finger drawing a path.
engine::ParticleBurst TrailSparkle();
// A stone's or bolt's landing.
engine::ParticleBurst LandingDust();
// A ship's blast: fire, smoke, flying planks, a shock ring.
engine::ParticleBurst BlastFire();
engine::ParticleBurst BlastSmoke();
engine::ParticleBurst BlastDebris();
engine::ParticleBurst BlastRing();
// A castle's fall: rolling smoke and tumbling stones.
engine::ParticleBurst CastleSmoke();
engine::ParticleBurst CastleRubble();
}  // namespace bursts

}  // namespace game::art
