/*
 * Adds up the running distance to every vertex once, on construction, so that a lookup by distance
 * is a binary search followed by a blend inside one segment.
 */
#include "engine/tween/Polyline.h"

#include <algorithm>

namespace engine {

Polyline::Polyline(std::vector<Vec3> points, bool closed) : m_points(std::move(points)), m_closed(closed) {
    if (m_points.empty()) return;
    const std::size_t vertices = m_points.size() + (m_closed && m_points.size() > 1 ? 1 : 0);
    m_lengths.reserve(vertices);
    m_lengths.push_back(0.0f);
    for (std::size_t i = 1; i < vertices; ++i) {
        const Vec3& from = m_points[i - 1];
        // The modulo matters for the closing vertex alone: with 3 closed points, i = 3 wraps to
        // point 0, giving 4 table entries for 3 points.
        const Vec3& to = m_points[i % m_points.size()];
        m_lengths.push_back(m_lengths.back() + Vec3::Distance(from, to));
    }
}

Vec3 Polyline::PointAt(float distance) const {
    if (m_points.empty()) return {};
    const float total = Length();
    if (distance <= 0.0f || total <= 0.0f) return m_points.front();
    if (distance >= total) return m_closed ? m_points.front() : m_points.back();
    // The first vertex beyond `distance` ends the segment it lies on (vertex 0 is at 0 < distance).
    const auto it = std::upper_bound(m_lengths.begin(), m_lengths.end(), distance);
    const std::size_t end = static_cast<std::size_t>(it - m_lengths.begin());
    // With lengths 0, 3, 7 and distance 4, end is 2 and start is 3, so local is 0.25.
    const float start = m_lengths[end - 1];
    const float length = m_lengths[end] - start;
    const float local = length > 0.0f ? (distance - start) / length : 1.0f;
    return Vec3::Lerp(m_points[end - 1], m_points[end % m_points.size()], local);
}

}  // namespace engine
