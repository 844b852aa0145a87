#include "units/weapons/WeaponAim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

// The unsigned angle between v and the +x axis, in [0, 180]; 0 for the zero vector.
float AngleFromXAxis(engine::Vec2 v) {
    const float length = v.Length();
    if (length < 1e-15f) return 0.0f;
    const float cosine = std::clamp(v.x / length, -1.0f, 1.0f);
    return std::clamp(std::acos(cosine) * 180.0f / std::numbers::pi_v<float>, 0.0f, 180.0f);
}

}  // namespace

float ClampToRange(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

std::optional<WeaponAim> ComputeWeaponAim(ETeamSide side, engine::Vec3 weaponPosition, engine::Vec2 pointer,
                                          float radiusMin, float radiusMax) {
    const bool red = side == ETeamSide::Up;
    const engine::Vec2 p = weaponPosition.XY();
    if (red ? pointer.y < p.y : pointer.y > p.y) return std::nullopt;

    WeaponAim aim;
    const float a = AngleFromXAxis(pointer - p);
    aim.angle = red ? a : 180.0f - a;

    const float distance = engine::Vec2::Distance(pointer, p);
    const bool pulled = red ? pointer.y > p.y : pointer.y < p.y;
    aim.size = ClampToRange(pulled ? distance : 1.0f, radiusMin, radiusMax);

    // Normalised in 3D on purpose: a weapon off the z = 0 plane gets a slightly shorter aim.
    const engine::Vec3 pointer3{pointer.x, pointer.y, 0.0f};
    const engine::Vec3 towards = red ? pointer3 - weaponPosition : weaponPosition - pointer3;
    aim.offset = (towards.Normalized() * aim.size).XY();
    return aim;
}

}  // namespace game
