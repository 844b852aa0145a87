#pragma once
// Counts the broad-phase boxes Box2D refitted between two looks at a world. Box2D makes a moving
// fixture's box anew only when the shape has left it, so a box that changed is a refit; each refit
// also pairs the new box with everything it overlaps, which is what makes a step expensive.

#include <cstdint>
#include <vector>

class b2World;

namespace engine::detail {

class BoxRefits {
public:
    // Boxes changed since the last call (none on the first). Walks every box of the world.
    int Count(const b2World& world);

private:
    struct Box {
        float lowerX, lowerY, upperX, upperY;
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> m_boxes;  // by broad-phase proxy id
    std::vector<std::uint8_t> m_seen;
    bool m_looked = false;
};

}  // namespace engine::detail
