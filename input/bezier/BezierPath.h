#pragma once
// Samples one cubic curve, given by the world positions of four scene objects, into evenly spaced
// parameter steps: SegmentsCount() + 1 points from the start point to the end point.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class BezierPath final : public engine::Behaviour {
public:
    explicit BezierPath(std::int32_t segmentsCount = 1) : m_segmentsCount(segmentsCount) {}

    std::int32_t SegmentsCount() const { return m_segmentsCount; }
    void SetSegmentsCount(std::int32_t count) { m_segmentsCount = count; }

    // Uses the first four objects: start, first control, second control, end. The result is this
    // behaviour's own list, cleared and refilled by the next call: copy it to keep it.
    // Throws std::invalid_argument with fewer than four objects, a missing one, or fewer than one
    // segment (the parameter step would be 0/0).
    const std::vector<engine::Vec3>& GetBezierCurve(std::span<engine::SceneObject* const> transforms);

private:
    std::int32_t m_segmentsCount;
    std::vector<engine::Vec3> m_bezierPath;
};

}  // namespace game
