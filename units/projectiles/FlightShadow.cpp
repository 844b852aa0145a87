/*
 * Fits the shadow to the parent projectile, reading growth of its scale above 1 as height: the
 * higher it flies, the smaller, fainter and further away the shadow.
 */
#include "units/projectiles/FlightShadow.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

FlightShadow::FlightShadow(engine::SpriteRenderer* shadow, engine::Vec2 groundSize)
    : m_shadow(shadow), m_groundSize(groundSize) {
    if (shadow == nullptr) throw std::invalid_argument("FlightShadow needs its sprite");
}

void FlightShadow::LateUpdate() {
    const engine::SceneObject* flying = Owner().Parent();
    if (flying == nullptr) return;
    // The floor keeps the division below defined when the projectile is scaled to zero.
    const float scale = std::max(flying->LossyScale().x, 0.01f);
    // Scale 1.5 gives height 0.5, a shadow at 0.8 of its ground size and alpha 0.75. Size stops
    // shrinking at height 1.25, alpha at 1.3; a scale below 1 counts as on the ground.
    const float height = std::max(scale - 1.0f, 0.0f);
    // The sprite's size is multiplied by the projectile's scale; this undoes it.
    const float shrink = std::max(0.5f, 1.0f - 0.4f * height) / scale;
    m_shadow->SetSize(m_groundSize * shrink);
    m_shadow->SetOffset(engine::Vec2{0.6f, -1.0f} * (height * PartingPerGrowth));
    engine::Color colour = m_shadow->GetColor();
    colour.a = std::max(0.35f, 1.0f - 0.5f * height);
    m_shadow->SetColor(colour);
}

}  // namespace game
