#pragma once
// The battlefield's rectangle in world units (y up): where soldiers may stand and weapons be put down.
#include <algorithm>

#include "engine/core/Math.h"

namespace game {

struct FieldRect {
    engine::Vec2 min;
    engine::Vec2 max;

    // Whether a circle of `radius` around `point` lies wholly inside.
    bool Holds(engine::Vec2 point, float radius = 0.0f) const {
        return point.x - radius >= min.x && point.x + radius <= max.x && point.y - radius >= min.y &&
               point.y + radius <= max.y;
    }
    // The nearest point inside (min must not lie beyond max).
    engine::Vec2 Clamp(engine::Vec2 point) const {
        return {std::clamp(point.x, min.x, max.x), std::clamp(point.y, min.y, max.y)};
    }
};

}  // namespace game
