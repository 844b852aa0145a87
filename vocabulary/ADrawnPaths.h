#pragma once
// The paths the two troop formations walk, as the path tool publishes them, and the event it raises
// at the end of every stroke, after both paths are published. The formations and the draw-path
// popup reach the tool through this base, so they do not depend on the input helpers that draw.
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/WiredEvent.h"

namespace game {

class ADrawnPaths : public engine::Behaviour {
public:
    // Empty until the first stroke ends or the draw-path popup fills them. Writers always replace a
    // list; the red formation may reverse the red list in place, so it has a mutable accessor.
    const std::vector<engine::Vec2>& PathPointsBlue() const { return m_pathPointsBlue; }
    void SetPathPointsBlue(std::vector<engine::Vec2> points) { m_pathPointsBlue = std::move(points); }
    const std::vector<engine::Vec2>& PathPointsRed() const { return m_pathPointsRed; }
    std::vector<engine::Vec2>& PathPointsRed() { return m_pathPointsRed; }
    void SetPathPointsRed(std::vector<engine::Vec2> points) { m_pathPointsRed = std::move(points); }

    engine::WiredEvent<>& EventOnClick() { return m_eventOnClick; }
    // A stroke ended too short to be a path (a tap, a twitch): nothing was published.
    engine::WiredEvent<>& EventOnTooShort() { return m_eventOnTooShort; }

private:
    std::vector<engine::Vec2> m_pathPointsBlue;
    std::vector<engine::Vec2> m_pathPointsRed;
    engine::WiredEvent<> m_eventOnClick;
    engine::WiredEvent<> m_eventOnTooShort;
};

}  // namespace game
