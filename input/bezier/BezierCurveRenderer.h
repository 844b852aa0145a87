#pragma once
// Keeps the line renderer on its own object shaped as the cubic curve through four objects (start,
// first control, second control, end), following them as they move. The number of points is the
// line renderer's position count, set with the scene.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

namespace game {

class BezierCurveRenderer final : public engine::Behaviour {
public:
    BezierCurveRenderer(engine::SceneObject* p1, engine::SceneObject* p2, engine::SceneObject* p3,
                        engine::SceneObject* p4, float width)
        : m_p1(p1), m_p2(p2), m_p3(p3), m_p4(p4), m_width(width) {}

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::SceneObject> m_p1;
    engine::Ref<engine::SceneObject> m_p2;
    engine::Ref<engine::SceneObject> m_p3;
    engine::Ref<engine::SceneObject> m_p4;
    float m_width;
    engine::Ref<engine::LineRenderer> m_lineRenderer;
    // A missing line renderer or curve object is reported once, not every frame.
    bool m_reportedMissing = false;
};

}  // namespace game
