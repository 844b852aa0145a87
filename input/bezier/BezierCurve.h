#pragma once
// Cubic Bezier curves in world space: points and first derivatives. The parameter t is clamped
// into [0, 1], so values outside give the end points (and the end tangents); a NaN gives the start.
#include "engine/core/Math.h"

namespace game {

class BezierCurve final {
public:
    BezierCurve() = delete;

    static engine::Vec3 GetPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3, float t);
    static engine::Vec3 GetFirstDerivative(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3,
                                           float t);
};

}  // namespace game
