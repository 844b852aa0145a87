/*
 * Turns four scene objects into a list of points along a curve. The input is checked first, then
 * the positions are read once, so all points of a result belong to the same curve.
 */
#include "input/bezier/BezierPath.h"

#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "input/bezier/BezierCurve.h"

namespace game {

const std::vector<engine::Vec3>& BezierPath::GetBezierCurve(
    std::span<engine::SceneObject* const> transforms) {
    if (transforms.size() < 4) {
        throw std::invalid_argument("BezierPath needs four objects (start, two controls, end), got " +
                                    std::to_string(transforms.size()));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (transforms[i] == nullptr) {
            throw std::invalid_argument("BezierPath: curve object " + std::to_string(i) + " is missing");
        }
    }
    if (m_segmentsCount < 1) {
        throw std::invalid_argument("BezierPath on '" + Owner().Name() +
                                    "' needs at least one segment, has " + std::to_string(m_segmentsCount));
    }
    const engine::Vec3 p0 = transforms[0]->Position();
    const engine::Vec3 p1 = transforms[1]->Position();
    const engine::Vec3 p2 = transforms[2]->Position();
    const engine::Vec3 p3 = transforms[3]->Position();

    // Every check has passed by now, so a call refused by one of them leaves the previous points
    // in place.
    m_bezierPath.clear();
    for (std::int32_t i = 0; i <= m_segmentsCount; ++i) {
        // Four segments give t = 0, 0.25, 0.5, 0.75 and 1. Dividing anew for each point, instead
        // of adding up a step, makes the last t exactly 1.
        const float t = static_cast<float>(i) / static_cast<float>(m_segmentsCount);
        m_bezierPath.push_back(BezierCurve::GetPoint(p0, p1, p2, p3, t));
    }
    return m_bezierPath;
}

}  // namespace game
