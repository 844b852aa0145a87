#pragma once
// The slingshot aim of a weapon, from the weapon's position and the pointer's world position.
// A blue weapon is pulled back towards the bottom and shoots the opposite way; a red weapon aims
// towards the pointer above it. Pulling to the wrong side gives no aim (the previous one stays).
#include <optional>

#include "engine/core/Math.h"
#include "vocabulary/TeamEnums.h"

namespace game {

struct WeaponAim {
    // Arrow angle in degrees about z.
    float angle = 0.0f;
    // Aim length in world units, within the weapon's range.
    float size = 0.0f;
    // Direction of the shot times size, in the x-y plane.
    engine::Vec2 offset;
};

// Clamps like a range check: below min gives min, above max gives max (min wins if they cross).
float ClampToRange(float value, float min, float max);

// nullopt while the pointer is on the wrong side: above a blue weapon, below a red one.
std::optional<WeaponAim> ComputeWeaponAim(ETeamSide side, engine::Vec3 weaponPosition, engine::Vec2 pointer,
                                          float radiusMin, float radiusMax);

}  // namespace game
