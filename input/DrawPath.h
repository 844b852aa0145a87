#pragma once
// The path tool's published state: the blue formation's path, the red formation's path (the same
// stroke reversed) and the event raised when a stroke ends. The other parts of the match read the
// paths from here and listen to the event.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/WiredEvent.h"

namespace game {

class DrawPath final : public engine::Behaviour {
public:
    const std::vector<engine::Vec2>& PathPointsBlue() const { return m_pathPointsBlue; }
    void SetPathPointsBlue(std::vector<engine::Vec2> points) { m_pathPointsBlue = std::move(points); }
    const std::vector<engine::Vec2>& PathPointsRed() const { return m_pathPointsRed; }
    std::vector<engine::Vec2>& PathPointsRed() { return m_pathPointsRed; }
    void SetPathPointsRed(std::vector<engine::Vec2> points) { m_pathPointsRed = std::move(points); }

    // Raised when the player's stroke ends.
    engine::WiredEvent<>& EventOnClick() { return m_eventOnClick; }

private:
    std::vector<engine::Vec2> m_pathPointsBlue;
    std::vector<engine::Vec2> m_pathPointsRed;
    engine::WiredEvent<> m_eventOnClick;
};

}  // namespace game
