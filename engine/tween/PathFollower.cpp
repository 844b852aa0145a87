/*
 * Keeps one travelled distance and maps it to a point on the route. Update feeds the frame time to
 * Advance, which moves the distance, brings it back into the range of the end mode and places the
 * owner at CurrentPoint. SetRoute and SetEnd rebuild the polyline, since only Loop needs it
 * closed.
 */
#include "engine/tween/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

// m_end must be set before SetRoute runs, because SetRoute reads it to decide whether to close the
// route.
PathFollower::PathFollower(std::vector<Vec3> route, float speed, RouteEnd end) : m_speed(speed), m_end(end) {
    SetRoute(std::move(route));
}

void PathFollower::SetRoute(std::vector<Vec3> waypoints) {
    m_route = Polyline(std::move(waypoints), m_end == RouteEnd::Loop);
    m_distance = 0.0f;
}

void PathFollower::SetEnd(RouteEnd end) {
    if (end == m_end) return;
    m_end = end;
    std::vector<Vec3> points = m_route.Points();
    m_route = Polyline(std::move(points), m_end == RouteEnd::Loop);
}

namespace {
// `value` folded into [0, period).
float Fold(float value, float period) {
    const float folded = std::fmod(value, period);
    // fmod keeps the sign of its input, so travelling backwards needs the shift: -1 with period 10
    // becomes 9.
    return folded < 0.0f ? folded + period : folded;
}
}  // namespace

Vec3 PathFollower::CurrentPoint() const {
    const float length = m_route.Length();
    // A route without length would make Fold divide by zero.
    if (length <= 0.0f) return m_route.PointAt(0.0f);
    switch (m_end) {
        case RouteEnd::Stop:
            return m_route.PointAt(m_distance);
        case RouteEnd::Loop:
            return m_route.PointAt(Fold(m_distance, length));
        case RouteEnd::PingPong: {
            const float folded = Fold(m_distance, 2.0f * length);
            // The second half mirrors the first: with length 10, distance 13 is the point at 7,
            // heading back.
            return m_route.PointAt(folded <= length ? folded : 2.0f * length - folded);
        }
    }
    return m_route.PointAt(m_distance);
}

bool PathFollower::Finished() const {
    if (m_end != RouteEnd::Stop || m_route.Empty()) return false;
    // A negative speed heads for the start, so it finishes at 0; zero speed is treated as forward.
    return m_speed >= 0.0f ? m_distance >= m_route.Length() : m_distance <= 0.0f;
}

void PathFollower::Advance(float seconds) {
    if (m_route.Empty()) return;
    m_distance += m_speed * seconds;
    // Folding as it goes keeps the distance small, so a ship that sails for hours keeps its precision.
    const float length = m_route.Length();
    if (m_end == RouteEnd::Stop) {
        m_distance = std::clamp(m_distance, 0.0f, length);
    } else if (length > 0.0f) {
        // PingPong folds over twice the length, or the way back would be lost.
        m_distance = Fold(m_distance, m_end == RouteEnd::Loop ? length : 2.0f * length);
    }
    Owner().SetPosition(CurrentPoint());
}

void PathFollower::Update() { Advance(static_cast<float>(Time::Current().DeltaTime())); }

}  // namespace engine
