/*
 * Drives the fall as a one-way run through Standing, Cracking and Fallen. The listener added in
 * Awake starts the crack; Update then counts m_since from that moment, swaps the art when the
 * crack is over and goes on puffing smoke for a while. No path leads back to Standing, so one
 * component shows one fall.
 */
#include "units/CastleFallLook.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "units/CastleComponent.h"
#include "units/FlagAnimator.h"

namespace game {

CastleFallLook::CastleFallLook(FlagAnimator* animator, engine::SpriteRenderer* sprite, Settings settings)
    : m_animator(animator), m_sprite(sprite), m_settings(std::move(settings)) {
    if (animator == nullptr || sprite == nullptr)
        throw std::invalid_argument("CastleFallLook needs the castle's animator and sprite");
}

void CastleFallLook::Awake() {
    m_standingSize = m_sprite->Size();
    m_animator->OnBoolChanged().AddListener([this](std::int32_t id, bool on) {
        // Other flags, a cleared flag and a second fall are ignored; without the stage test a
        // repeated flag would restart the crack on a castle already in ruins.
        if (id != CastleComponent::IsDestroyed || !on || m_stage != Stage::Standing) return;
        m_stage = Stage::Cracking;
        m_since = 0.0f;
        if (!m_settings.damagedArt.empty()) m_sprite->SetArt(m_settings.damagedArt);
        m_sprite->SetFlash(0.7f);
        Emit(m_settings.rubble);
        engine::CameraShake::ShakeMain(9.0f, CrackSeconds);
    });
}

void CastleFallLook::Update() {
    if (m_stage == Stage::Standing) return;
    const float dt = static_cast<float>(engine::Time::Current().DeltaTime());
    m_since += dt;
    if (m_stage == Stage::Cracking) {
        m_sprite->SetFlash(0.7f * (1.0f - m_since / CrackSeconds));
        // It sags before it gives way.
        const float sag = 1.0f - 0.06f * std::min(m_since / CrackSeconds, 1.0f);
        // The min holds the sag at 6 percent on a long frame: a height of 100 is 97 halfway
        // through the crack and 94 at its end.
        m_sprite->SetSize({m_standingSize.x, m_standingSize.y * sag});
        if (m_since < CrackSeconds) return;
        m_stage = Stage::Fallen;
        m_sprite->SetFlash(0.0f);
        // Undoes the sag, or the fallen art would be drawn squashed.
        m_sprite->SetSize(m_standingSize);
        if (!m_settings.fallenArt.empty()) m_sprite->SetArt(m_settings.fallenArt);
        Emit(m_settings.rubble);
        Emit(m_settings.smoke);
        engine::CameraShake::ShakeMain(16.0f, 0.55f);
        m_nextSmoke = m_since + SmokeEverySeconds;
        return;
    }
    // m_since is not reset at the collapse, so smoke ends 0.35 + 2.2 = 2.55 s after the crack
    // began. A collapse at 0.36 s puffs at once, then from 0.66 s on, at most once a frame.
    if (m_since < CrackSeconds + SmokeSeconds && m_since >= m_nextSmoke) {
        Emit(m_settings.smoke);
        m_nextSmoke += SmokeEverySeconds;
    }
}

void CastleFallLook::Emit(const std::optional<engine::ParticleBurst>& burst) const {
    if (!burst) return;
    if (auto* effects = engine::ParticleSystem::Named("Effects")) effects->Emit(*burst, Owner().Position());
}

}  // namespace game
