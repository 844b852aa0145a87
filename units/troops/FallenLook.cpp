/*
 * Plays a unit's death on its sprite alone. Fall makes the immediate changes and starts the clock;
 * Update then runs flash, rest and fade from that one clock and switches itself off at the end.
 */
#include "units/troops/FallenLook.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

FallenLook::FallenLook(engine::SpriteRenderer* sprite, std::string fallenArt,
                       std::optional<engine::ParticleBurst> burst)
    : m_sprite(sprite), m_fallenArt(std::move(fallenArt)), m_burst(std::move(burst)) {
    if (sprite == nullptr) throw std::invalid_argument("FallenLook needs the unit's sprite");
    // Every unit carries one and most never fall: it joins the frame's updates when it does.
    SetEnabled(false);
}

void FallenLook::Fall() {
    // A second call would restart the clock and lower the sprite's order once more.
    if (m_fallen) return;
    m_fallen = true;
    m_since = 0.0f;
    SetEnabled(true);
    if (auto* walk = Owner().GetBehaviour<engine::WalkCycle>()) walk->SetEnabled(false);
    if (!m_fallenArt.empty()) m_sprite->SetArt(m_fallenArt);
    // Corpses lie under the living.
    m_sprite->SetOrderInLayer(m_sprite->OrderInLayer() - 1);
    m_sprite->SetFlash(1.0f);
    if (m_burst) {
        if (auto* effects = engine::ParticleSystem::Named("Effects"))
            effects->Emit(*m_burst, Owner().Position());
    }
}

void FallenLook::Update() {
    // While the sprite is hidden by others the clock stands still.
    if (!m_fallen || !m_sprite->Enabled()) return;
    m_since += static_cast<float>(engine::Time::Current().DeltaTime());
    m_sprite->SetFlash(1.0f - m_since / FlashSeconds);
    // Zero until 3 s, then rising over 2 s: at 4 s it is 0.5 and the alpha 0.5, at 5 s the sprite
    // goes.
    const float fade = std::clamp((m_since - LieSeconds) / FadeSeconds, 0.0f, 1.0f);
    engine::Color colour = m_sprite->GetColor();
    colour.a = 1.0f - fade;
    m_sprite->SetColor(colour);
    if (fade >= 1.0f) {
        m_sprite->SetEnabled(false);
        SetEnabled(false);  // nothing more to show
    }
}

}  // namespace game
