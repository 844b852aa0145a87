/*
 * Limits a position to the rectangle between two marker objects, whose positions are read afresh
 * on each call, so a moved marker counts from the next call.
 */
#include "input/GameWorldBounds.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"

namespace game {

engine::Vec3 GameWorldBounds::ClampPositionInTheWorld(engine::Vec3 pos) const {
    if (!m_leftUpperCorner || !m_rightLowerCorner) {
        throw std::logic_error("GameWorldBounds: a corner marker is missing");
    }
    const engine::Vec3 l = m_leftUpperCorner->Position();
    const engine::Vec3 r = m_rightLowerCorner->Position();
    if (pos.x < l.x) pos.x = l.x;
    // Larger y is higher up, so the left-upper marker gives the greatest y allowed.
    if (pos.y > l.y) pos.y = l.y;
    if (pos.x > r.x) pos.x = r.x;
    if (pos.y < r.y) pos.y = r.y;
    return pos;
}

}  // namespace game
