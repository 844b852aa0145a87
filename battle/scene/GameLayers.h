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

// Names the layers (the same indices every time) and switches off the contacts nobody wants: a side's
// own projectiles and soldiers, a side's projectiles and its own castle, projectiles among
// themselves, ships and projectiles.
void DefineGameLayers(engine::PhysicsWorld2D& physics);

// Whether `name` is one of the layers above, and all of them comma-separated (for the data's errors).
bool IsGameLayer(std::string_view name);
std::string Names();

}  // namespace game::layers
