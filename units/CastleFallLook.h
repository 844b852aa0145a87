#pragma once
// How a castle falls, shown while the level waits for its end popup: at the animator's
// "IsDestroyed" flag the castle cracks (its damaged drawing, a shake, falling stones), then
// collapses into rubble under rolling smoke. Only the look changes.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class FlagAnimator;

class CastleFallLook final : public engine::Behaviour {
public:
    struct Settings {
        std::string damagedArt;
        std::string fallenArt;
        // Sent into the "Effects" particle system around the castle.
        std::optional<engine::ParticleBurst> smoke;
        std::optional<engine::ParticleBurst> rubble;
    };
    static constexpr float CrackSeconds = 0.35f;
    static constexpr float SmokeSeconds = 2.2f;
    static constexpr float SmokeEverySeconds = 0.3f;

    CastleFallLook(FlagAnimator* animator, engine::SpriteRenderer* sprite, Settings settings);

    enum class Stage { Standing, Cracking, Fallen };
    Stage GetStage() const { return m_stage; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Emit(const std::optional<engine::ParticleBurst>& burst) const;

    FlagAnimator* m_animator;
    engine::SpriteRenderer* m_sprite;
    Settings m_settings;
    engine::Vec2 m_standingSize{};
    Stage m_stage = Stage::Standing;
    float m_since = 0.0f;
    float m_nextSmoke = 0.0f;
};

}  // namespace game
