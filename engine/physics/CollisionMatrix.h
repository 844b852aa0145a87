#pragma once
// Which physics layers touch which. Every pair collides until switched off; the matrix is
// symmetric. Layer indices are those of scene objects (0..31).
#include <array>
#include <cstdint>

namespace engine {

class CollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    CollisionMatrix() { m_rows.fill(~std::uint32_t{0}); }

    // Out-of-range layers are ignored by SetCollision and never collide in Collides.
    void SetCollision(int layerA, int layerB, bool collide) {
        if (!Valid(layerA) || !Valid(layerB)) return;
        Set(layerA, layerB, collide);
        Set(layerB, layerA, collide);
    }
    bool Collides(int layerA, int layerB) const {
        return Valid(layerA) && Valid(layerB) &&
               ((m_rows[static_cast<std::size_t>(layerA)] >> layerB) & 1u) != 0;
    }

private:
    static bool Valid(int layer) { return layer >= 0 && layer < kLayerCount; }
    void Set(int row, int column, bool on) {
        auto& bits = m_rows[static_cast<std::size_t>(row)];
        const std::uint32_t bit = std::uint32_t{1} << column;
        bits = on ? (bits | bit) : (bits & ~bit);
    }
    std::array<std::uint32_t, kLayerCount> m_rows{};
};

}  // namespace engine
