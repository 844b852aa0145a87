#pragma once
// The physics layers of the game scene and which of them meet. Units react to a layer by the side
// colour its name holds, so the names of the sides' layers hold their colour and the neutral ones
// hold neither.
namespace engine {
class PhysicsWorld2D;
}

namespace game::layers {

inline constexpr const char* kBlue = "Blue";
inline constexpr const char* kRed = "Red";
inline constexpr const char* kBlueProjectile = "BlueProjectile";
inline constexpr const char* kRedProjectile = "RedProjectile";
inline constexpr const char* kShips = "Ships";
inline constexpr const char* kCastles = "Castles";

// Names the layers (the same indices every time) and switches off the contacts nobody wants: a side's
// own projectiles and soldiers, projectiles among themselves, ships and projectiles.
void DefineGameLayers(engine::PhysicsWorld2D& physics);

}  // namespace game::layers
