#pragma once
// How a drawn unit dies: its sprite flashes white, turns into the fallen drawing (the walk cycle
// stops), lies for a while and fades away. Only the look changes: the body is the soldier's affair.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class FallenLook final : public engine::Behaviour {
public:
    static constexpr float FlashSeconds = 0.18f;
    static constexpr float LieSeconds = 3.0f;
    static constexpr float FadeSeconds = 2.0f;

    // An empty fallenArt keeps the walking drawing (still flashing and fading). The burst goes into
    // the "Effects" particle system, when the scene has one.
    FallenLook(engine::SpriteRenderer* sprite, std::string fallenArt,
               std::optional<engine::ParticleBurst> burst = std::nullopt);

    void Fall();
    bool HasFallen() const { return m_fallen; }

protected:
    void Update() override;

private:
    engine::SpriteRenderer* m_sprite;
    std::string m_fallenArt;
    std::optional<engine::ParticleBurst> m_burst;
    bool m_fallen = false;
    float m_since = 0.0f;
};

}  // namespace game
