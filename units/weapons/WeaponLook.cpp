/*
 * Turns the weapon's touch state, aim size and time since release into a sprite frame, a recoil
 * offset, a glow and an arrow colour. Awake subscribes to the animator's trigger event, and the
 * release trigger sets m_sinceRelease to zero. LateUpdate counts that timer up and reads both the
 * released frame and the recoil from it, while PullStrength picks the aimed frame and the arrow's
 * tint.
 */
#include "units/weapons/WeaponLook.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "units/weapons/WeaponAnimator.h"
#include "units/weapons/WeaponComponent.h"

namespace game {

namespace {

constexpr engine::Color kWeakPull{1.0f, 1.0f, 1.0f, 0.95f};
constexpr engine::Color kStrongPull{1.0f, 0.45f, 0.15f, 0.95f};
// How far the weapon kicks back on release, in world units.
constexpr float kRecoil = 0.12f;

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

WeaponLook::WeaponLook(WeaponComponent* weapon, WeaponAnimator* animator, engine::SpriteRenderer* sprite,
                       engine::SpriteRenderer* highlight, engine::Renderer2D* arrow)
    : m_weapon(weapon), m_animator(animator), m_sprite(sprite), m_highlight(highlight), m_arrow(arrow) {
    if (weapon == nullptr || animator == nullptr || sprite == nullptr)
        throw std::invalid_argument("WeaponLook needs the weapon, its animator and its sprite");
}

void WeaponLook::Awake() {
    m_animator->OnTrigger().AddListener([this](std::int32_t id) { OnTrigger(id); });
}

void WeaponLook::OnTrigger(std::int32_t id) {
    if (id == WeaponComponent::OnReleaseTriggerId) m_sinceRelease = 0.0f;
}

float WeaponLook::PullStrength() const {
    const auto& config = m_weapon->WeaponConfig();
    // Equal radii would divide by zero below, so they count as no pull, as does a missing
    // configuration. With radii 1 and 3, a size of 2.5 gives 0.75.
    if (!config || config->radiusMax <= config->radiusMin) return 0.0f;
    return std::clamp((m_weapon->Size() - config->radiusMin) / (config->radiusMax - config->radiusMin), 0.0f,
                      1.0f);
}

void WeaponLook::LateUpdate() {
    const float dt = static_cast<float>(engine::Time::Current().DeltaTime());
    // The timer starts at 1e9, so neither the snap nor the kick shows before the first release.
    m_sinceRelease += dt;
    const bool held = m_weapon->WasTouched();
    const float strength = PullStrength();
    if (held) {
        m_sprite->SetFrame(strength < 0.5f ? AimedWeakly : AimedStrongly);
    } else if (m_sinceRelease < ReleasedSeconds) {
        m_sprite->SetFrame(Released);
    } else {
        m_sprite->SetFrame(Idle);
    }

    // The kick goes against the way the weapon faces (its drawing faces its local +y).
    const float kick =
        m_sinceRelease < RecoilSeconds ? kRecoil * (1.0f - m_sinceRelease / RecoilSeconds) : 0.0f;
    const float angle = Owner().Rotation() * engine::kDegToRad;
    // At angle 0 the offset is (0, -kick), at 180 degrees (0, +kick). The kick fades linearly:
    // 0.05 s after release it is 0.12 * (1 - 0.05 / 0.15) = 0.08.
    m_sprite->SetOffset({std::sin(angle) * kick, -std::cos(angle) * kick});

    if (auto* glow = m_highlight.Get()) {
        glow->SetEnabled(held);
        if (held) {
            m_glowPhase += dt;
            // Maps the sine to 0..1, which keeps the glow's alpha between 0.55 and 0.95.
            const float pulse = 0.5f + 0.5f * std::sin(m_glowPhase * 8.0f);
            glow->SetColor({1.0f, 0.85f, 0.3f, 0.55f + 0.4f * pulse});
        } else {
            m_glowPhase = 0.0f;
        }
    }
    if (auto* arrow = m_arrow.Get()) arrow->SetColor(Mix(kWeakPull, kStrongPull, strength));
}

}  // namespace game
