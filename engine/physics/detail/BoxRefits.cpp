/*
 * Queries the broad phase with a box that covers everything, compares each proxy's fat box with
 * the one stored under its id by the previous call, and then keeps the new set for the next.
 */
#include "engine/physics/detail/BoxRefits.h"

#include <box2d/box2d.h>

#include <cstddef>

namespace engine::detail {

namespace {

struct EveryBox {
    std::vector<int> ids;
    bool QueryCallback(int id) {
        ids.push_back(id);
        return true;
    }
};

}  // namespace

int BoxRefits::Count(const b2World& world) {
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    EveryBox every;
    b2AABB everywhere;
    everywhere.lowerBound.Set(-b2_maxFloat, -b2_maxFloat);
    everywhere.upperBound.Set(b2_maxFloat, b2_maxFloat);
    broadPhase.Query(&every, everywhere);

    int changed = 0;
    std::vector<Box> boxes(m_boxes.size());
    std::vector<std::uint8_t> seen(m_seen.size(), 0);
    for (const int id : every.ids) {
        const b2AABB& fat = broadPhase.GetFatAABB(id);
        const Box box{fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y};
        const auto at = static_cast<std::size_t>(id);
        if (at >= boxes.size()) {
            boxes.resize(at + 1);
            seen.resize(at + 1, 0);
        }
        // Only a proxy present in both looks can count. With ids 0 and 1 stored, a moved 0, a
        // vanished 1 and a new 2 give 1.
        if (m_looked && at < m_boxes.size() && m_seen[at] != 0 && !(m_boxes[at] == box)) ++changed;
        boxes[at] = box;
        seen[at] = 1;
    }
    m_boxes = std::move(boxes);
    m_seen = std::move(seen);
    m_looked = true;
    return changed;
}

}  // namespace engine::detail
