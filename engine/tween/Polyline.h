#pragma once
// A route of straight segments measured by distance travelled along it. Shared by the waypoint
// tween (progress over the whole length) and the path follower (distance at a speed).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Polyline {
public:
    Polyline() = default;
    // A closed polyline has one more segment, from the last point back to the first.
    explicit Polyline(std::vector<Vec3> points, bool closed = false);

    bool Empty() const { return m_points.empty(); }
    // The points as given (without the closing point).
    const std::vector<Vec3>& Points() const { return m_points; }
    bool Closed() const { return m_closed; }
    // Total length, including the closing segment of a closed polyline; 0 with fewer than 2 points.
    float Length() const { return m_lengths.empty() ? 0.0f : m_lengths.back(); }

    // The point `distance` along the polyline, clamped to [0, Length()]: the first point at or
    // below 0, the end (the first point again when closed) at or beyond the length. An empty
    // polyline gives the origin.
    Vec3 PointAt(float distance) const;

private:
    std::vector<Vec3> m_points;
    // m_lengths[i]: distance from the start to vertex i of the walked chain (with the closing vertex).
    std::vector<float> m_lengths;
    bool m_closed = false;
};

}  // namespace engine
