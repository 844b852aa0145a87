#pragma once
// A polyline through a list of points, of a width in world units.
#include <vector>

#include "engine/render/Renderer2D.h"

namespace engine {

class LineRenderer : public Renderer2D {
public:
    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    // Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int count);
    // Out-of-range indices throw std::out_of_range.
    Vec3 GetPosition(int index) const;
    void SetPosition(int index, Vec3 position);
    void SetPositions(std::vector<Vec3> positions) { m_positions = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return m_positions; }
    float Width() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    // True: points are world positions; false: local to the object.
    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }

    void Draw(const RenderContext& context) override;

private:
    std::vector<Vec3> m_positions;
    float m_width = 0.1f;
    bool m_useWorldSpace = true;
};

}  // namespace engine
