#include "input/bezier/BezierCurveRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/LineRenderer.h"
#include "input/bezier/BezierCurve.h"

namespace game {

void BezierCurveRenderer::Start() {
    m_lineRenderer = Owner().GetBehaviour<engine::LineRenderer>();
    // The engine's line has one width, which serves as both its start and its end width.
    if (m_lineRenderer) m_lineRenderer->SetWidth(m_width);
}

void BezierCurveRenderer::Update() {
    if (!m_lineRenderer || !m_p1 || !m_p2 || !m_p3 || !m_p4) {
        if (!m_reportedMissing) {
            m_reportedMissing = true;
            engine::Log::Error("BezierCurveRenderer on '" + Owner().Name() +
                               "' has no line renderer or is missing one of its four curve objects; "
                               "the curve is not drawn");
        }
        return;
    }
    const int count = m_lineRenderer->PositionCount();
    if (count <= 0) return;
    const engine::Vec3 p1 = m_p1->Position();
    const engine::Vec3 p2 = m_p2->Position();
    const engine::Vec3 p3 = m_p3->Position();
    const engine::Vec3 p4 = m_p4->Position();
    // A single point would need the parameter 0/0; it sits on the start point instead.
    const float last = count > 1 ? static_cast<float>(count - 1) : 1.0f;
    for (int i = 0; i < count; ++i) {
        m_lineRenderer->SetPosition(i, BezierCurve::GetPoint(p1, p2, p3, p4, static_cast<float>(i) / last));
    }
}

}  // namespace game
