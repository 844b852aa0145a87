/*
 * Measures how far its owner moved since the previous frame and drives two things from it: the
 * sprite's alpha and the distance left until the next particle burst. Movement in z is ignored.
 */
#include "engine/render/MotionTrail.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

MotionTrail::MotionTrail(SpriteRenderer* sprite, float spacing, std::optional<ParticleBurst> burst,
                         std::string systemName)
    : m_sprite(sprite), m_spacing(spacing), m_burst(std::move(burst)), m_systemName(std::move(systemName)) {
    if (sprite == nullptr) throw std::invalid_argument("A motion trail needs its sprite");
    if (!(spacing > 0.0f)) throw std::invalid_argument("A motion trail's spacing must be positive");
}

void MotionTrail::Start() {
    m_last = Owner().Position();
    // Hidden until the first movement; m_sinceMoved starts huge, so LateUpdate keeps it hidden as
    // well.
    m_sprite->SetEnabled(false);
}

void MotionTrail::LateUpdate() {
    const Time* time = Time::TryCurrent();
    const float dt = time != nullptr ? static_cast<float>(time->DeltaTime()) : 0.0f;
    const Vec3 now = Owner().Position();
    const float moved = std::hypot(now.x - m_last.x, now.y - m_last.y);
    m_last = now;
    if (moved > 1e-4f) {
        m_sinceMoved = 0.0f;
        m_untilBurst -= moved;
        if (m_burst && m_untilBurst <= 0.0f) {
            // The distance starts again from the full spacing, so a frame leaves one burst at
            // most: a jump of 2 units with a spacing of 0.5 emits once. It begins at zero, so the
            // first movement emits at once.
            m_untilBurst = m_spacing;
            if (auto* system = ParticleSystem::Named(m_systemName)) system->Emit(*m_burst, now);
        }
    } else {
        m_sinceMoved += dt;
    }
    // Half the fade time, 0.15 s after stopping, gives an alpha of 0.5.
    const float shown = 1.0f - std::clamp(m_sinceMoved / FadeSeconds, 0.0f, 1.0f);
    m_sprite->SetEnabled(shown > 0.0f);
    Color colour = m_sprite->GetColor();
    colour.a = shown;
    m_sprite->SetColor(colour);
}

}  // namespace engine
