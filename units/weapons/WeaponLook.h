#pragma once
// How a drawn weapon shows what it does: idle, pulled back while aimed (further for a stronger
// pull, which also colours the aim arrow warmer), a snap on release with a short recoil, a glow
// while the player holds it. It follows the weapon's "OnClick" / "OnRelease" triggers and aim
// state; it changes nothing of the weapon.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class WeaponAnimator;
class WeaponComponent;

class WeaponLook final : public engine::Behaviour {
public:
    enum Frame { Idle = 0, AimedWeakly = 1, AimedStrongly = 2, Released = 3 };
    static constexpr float ReleasedSeconds = 0.45f;
    static constexpr float RecoilSeconds = 0.15f;

    // The weapon, its animator and sprite (four frames, in the order above) are required; the
    // highlight and the arrow may be null.
    WeaponLook(WeaponComponent* weapon, WeaponAnimator* animator, engine::SpriteRenderer* sprite,
               engine::SpriteRenderer* highlight, engine::Renderer2D* arrow);

    // 0 at the shortest aim, 1 at the longest.
    float PullStrength() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void OnTrigger(std::int32_t id);

    WeaponComponent* m_weapon;
    WeaponAnimator* m_animator;
    engine::SpriteRenderer* m_sprite;
    engine::Ref<engine::SpriteRenderer> m_highlight;
    engine::Ref<engine::Renderer2D> m_arrow;
    float m_sinceRelease = 1e9f;
    float m_glowPhase = 0.0f;
};

}  // namespace game
