#pragma once
// The ground shadow of a flying projectile. The projectile fakes its height by growing; the shadow
// stays on the ground: it keeps its own size (a little smaller the higher the projectile), and
// slides away from the projectile, down and to the right as the light falls, the higher it flies.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class FlightShadow final : public engine::Behaviour {
public:
    // World units the shadow moves per unit of growth of the projectile.
    static constexpr float PartingPerGrowth = 1.6f;

    FlightShadow(engine::SpriteRenderer* shadow, engine::Vec2 groundSize);

protected:
    void LateUpdate() override;

private:
    engine::SpriteRenderer* m_shadow;
    engine::Vec2 m_groundSize;
};

}  // namespace game
