#pragma once
// A probe the curve tests put in a scene: every frame it puts its own object on the curve through four
// objects at parameter t and turns it along the curve's direction there (its right axis, x, points
// along the tangent; the engine turns objects about z only).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class BezierCurveTest final : public engine::Behaviour {
public:
    BezierCurveTest(engine::SceneObject* p0, engine::SceneObject* p1, engine::SceneObject* p2,
                    engine::SceneObject* p3, float at)
        : P0(p0), P1(p1), P2(p2), P3(p3), t(at) {}

    void Update() override;

    engine::Ref<engine::SceneObject> P0;
    engine::Ref<engine::SceneObject> P1;
    engine::Ref<engine::SceneObject> P2;
    engine::Ref<engine::SceneObject> P3;
    float t;
};

}  // namespace game
