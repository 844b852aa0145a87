#pragma once
// Where a weapon dragged from the strip may be put down: on the field, on its side's own half (nearer
// its own castle than the enemy's), out of its shots' reach of the enemy castle, clear of the castles
// (their walls and their drawings), of whatever lies on a blocking layer (the water) and of every
// other weapon. A drop anywhere else is given back to the strip, so a weapon can never be set up to
// fell the enemy's castle with one shot or stacked on another one.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "vocabulary/FieldRect.h"
#include "vocabulary/TeamEnums.h"

namespace engine {
class Scene;
}

namespace game {

struct WeaponDropArea {
    // The whole footprint must lie inside the field.
    FieldRect field;
    // How far around its point a weapon takes room.
    float footprintRadius = 0.7f;
    // Layers whose colliders a weapon may not stand on.
    std::vector<std::string> blockingLayers;
    // How far a shot flies per unit of pull (the projectile's distance coefficient); 0 when unknown.
    float flightPerPull = 0.0f;
    // How far the weapon's shots reach, landing blast included: the enemy castle's walls must lie
    // farther than this. Worked out from the weapon's record (ShotReach); 0 places no such bound.
    float reach = 0.0f;
};

// The farthest a shot of a weapon with this record can hit: the longest pull's flight and the blast.
float ShotReach(float flightPerPull, float radiusMax, float damageRadius);

// Whether a weapon of `side` may be put down at `point` in `scene` as it stands now.
bool CanDropWeaponAt(const engine::Scene& scene, const WeaponDropArea& area, ETeamSide side,
                     engine::Vec2 point);

}  // namespace game
