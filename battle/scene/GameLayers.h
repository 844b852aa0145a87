#pragma once
// The physics layers of the game scene and which of them meet. Units react to a layer by the side
// colour its name holds, so the names of the sides' layers hold their colour and the neutral ones
// hold neither.
#include <string>
#include <string_view>

namespace engine {
class PhysicsWorld2D;
}

namespace game::layers {

inline constexpr const char* kBlue = "Blue";
inline constexpr const char* kRed = "Red";
inline constexpr const char* kBlueProjectile = "BlueProjectile";
inline constexpr const char* kRedProjectile = "RedProjectile";
inline constexpr const char* kShips = "Ships";
// A castle is of its side's colour: an enemy soldier that reaches it dies there as it brings it down.
inline constexpr const char* kBlueCastle = "BlueCastle";
inline constexpr const char* kRedCastle = "RedCastle";
// The rivers (the projectiles' "Water"), what a projectile carries where it comes down to meet them,
// and the obstacles a bolt or stone runs into. Each meets only the layers named beside it below.
inline constexpr const char* kWater = "Water";
inline constexpr const char* kTouchdown = "Touchdown";
inline constexpr const char* kObstacles = "Obstacles";

// Names the layers (the same indices every time) and switches off the contacts nobody wants: a side's
// own projectiles and soldiers, a side's projectiles and its own castle, projectiles among
// themselves, ships and projectiles. The water meets only a touchdown, so a shot flies over a river
// and splashes only where it comes down in one; the obstacles meet only projectiles, which end
// there, while soldiers and ships pass them by.
void DefineGameLayers(engine::PhysicsWorld2D& physics);

// Whether `name` is one of the layers the scene's data may name (the sides', the ships'), and all of
// them comma-separated (for the data's errors).
bool IsGameLayer(std::string_view name);
std::string Names();

}  // namespace game::layers
