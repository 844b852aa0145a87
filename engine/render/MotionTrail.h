#pragma once
// A glow that follows a moving object (a finger drawing a path): its sprite shows while the object
// moves and fades out soon after it stops, and it leaves a burst in a named particle system every
// so often along the way.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class SpriteRenderer;

class MotionTrail : public Behaviour {
public:
    static constexpr float FadeSeconds = 0.3f;

    // `spacing` world units of movement between bursts (> 0).
    MotionTrail(SpriteRenderer* sprite, float spacing, std::optional<ParticleBurst> burst = std::nullopt,
                std::string systemName = "Effects");

protected:
    void Start() override;
    void LateUpdate() override;

private:
    SpriteRenderer* m_sprite;
    float m_spacing;
    std::optional<ParticleBurst> m_burst;
    std::string m_systemName;
    Vec3 m_last{};
    float m_sinceMoved = 1e9f;
    float m_untilBurst = 0.0f;
};

}  // namespace engine
