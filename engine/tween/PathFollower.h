#pragma once
// PathFollower: moves its object along an authored route at a steady speed, once a frame.
//
// - The route is a list of world positions joined by straight segments; the object is placed on it
//   at Distance() (world units travelled from the first waypoint) in every Update, so it sails as
//   long as the behaviour is active and enabled, and stands still while it is not.
// - Speed() is in world units per second of game time; a negative speed travels backwards.
// - At the end of the route it stops there (Stop), carries on from the first waypoint over the
//   closing segment from the last one (Loop), or turns back (PingPong).
// - A route of one waypoint holds the object on it; an empty route leaves the object alone.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Polyline.h"

namespace engine {

class PathFollower : public Behaviour {
public:
    enum class RouteEnd { Stop, Loop, PingPong };

    PathFollower() = default;
    explicit PathFollower(std::vector<Vec3> route, float speed = 1.0f, RouteEnd end = RouteEnd::Loop);

    // Replaces the route; the distance travelled starts again at 0.
    void SetRoute(std::vector<Vec3> waypoints);
    const std::vector<Vec3>& Route() const { return m_route.Points(); }
    float RouteLength() const { return m_route.Length(); }

    float Speed() const { return m_speed; }
    void SetSpeed(float unitsPerSecond) { m_speed = unitsPerSecond; }

    RouteEnd End() const { return m_end; }
    // Takes effect from the next frame; the route is rebuilt (closed for Loop), Distance() is kept.
    void SetEnd(RouteEnd end);

    // Where the object is along the route, in world units: Stop keeps it in [0, length], Loop folds
    // it into [0, length) and PingPong into [0, 2 x length) (the second half is the way back).
    float Distance() const { return m_distance; }
    void SetDistance(float distance) { m_distance = distance; }
    // The route position for the current distance.
    Vec3 CurrentPoint() const;
    // Stop only: the object has reached the end it is heading for.
    bool Finished() const;

    // Advances by Speed() x the frame time and places the object.
    void Update() override;
    // Advances by `seconds` and places the object (what Update does with the frame time).
    void Advance(float seconds);

private:
    Polyline m_route;
    float m_speed = 1.0f;
    RouteEnd m_end = RouteEnd::Loop;
    float m_distance = 0.0f;
};

}  // namespace engine
