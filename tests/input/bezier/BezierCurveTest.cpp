#include "tests/input/bezier/BezierCurveTest.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "input/bezier/BezierCurve.h"

namespace game {

void BezierCurveTest::Update() {
    if (!P0 || !P1 || !P2 || !P3) return;
    const engine::Vec3 p0 = P0->Position();
    const engine::Vec3 p1 = P1->Position();
    const engine::Vec3 p2 = P2->Position();
    const engine::Vec3 p3 = P3->Position();
    Owner().SetPosition(BezierCurve::GetPoint(p0, p1, p2, p3, t));
    const engine::Vec3 direction = BezierCurve::GetFirstDerivative(p0, p1, p2, p3, t);
    // A zero tangent (all points together) has no direction: the object keeps its rotation.
    if (direction.XY().SquaredLength() > 0.0f) {
        Owner().SetRotation(std::atan2(direction.y, direction.x) * engine::kRadToDeg);
    }
}

}  // namespace game
