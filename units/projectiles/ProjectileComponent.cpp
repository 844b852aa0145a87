/*
 * Measures a flight as the straight-line distance from the point noted in Start, and each frame
 * turns the share covered into arming, drawn size and the landing signal. Contacts raise the same
 * end event without setting the landed flag, so a listener may hear that event more than once.
 */
#include "units/projectiles/ProjectileComponent.h"

#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Contact2D.h"

namespace game {

ProjectileComponent::ProjectileComponent(const game::Projectile* projectile, engine::SceneObject* colliderObj)
    : m_projectile(projectile), m_colliderObj(colliderObj) {
    if (m_projectile == nullptr)
        throw std::invalid_argument("ProjectileComponent needs its Projectile asset");
}

void ProjectileComponent::SetColliderRadiusDamage(float damageRadius) {
    if (damageRadius <= 0.0f || !m_colliderObj) return;
    m_colliderObj->SetLocalScale({damageRadius, damageRadius, 1.0f});
}

// The direction comes from the way flown so far, so an overshoot is brought back: launched at (0,
// 0) with distance 10, a position of (10.3, 0) gives (10, 0).
engine::Vec2 ProjectileComponent::LandingPoint() const {
    const engine::Vec2 flown = Owner().Position().XY() - m_startPos;
    return m_startPos + flown.Normalized() * m_distance;
}

void ProjectileComponent::OnDestroyEvent() { m_eventOnDestroy.Invoke(); }

void ProjectileComponent::Start() {
    m_startPos = Owner().Position().XY();
    m_wasDestroyed = false;
    m_initScale = Owner().LocalScale();
    if (GetProjectileType() == EWeaponType::Catapult && m_colliderObj) m_colliderObj->SetActive(false);
}

void ProjectileComponent::Update() {
    // Guards the division below; ratio and size then stay as they are.
    if (m_distance <= 0.0f) return;

    m_currDistance = engine::Vec2::Distance(Owner().Position().XY(), m_startPos);
    m_ratio = m_currDistance / m_distance;

    // With distance 10 the stone arms beyond 9.75.
    if (GetProjectileType() == EWeaponType::Catapult && m_ratio > ArmRatio && m_colliderObj &&
        !m_colliderObj->ActiveSelf()) {
        m_colliderObj->SetActive(true);
    }

    // A tent over the flight: 0 at launch, 0.5 at mid-flight, 0 on landing, negative beyond.
    m_delta = m_ratio < 0.5f ? m_ratio : 1.0f - m_ratio;
    // Scaled from the size at launch, since scaling the current size would compound each frame.
    // With a coefficient of 2, a quarter of the way gives 1.5 times the size and halfway gives 2.
    Owner().SetLocalScale(m_initScale * (1.0f + m_delta * m_projectile->scaleCoefficient));

    if (!m_wasDestroyed && m_currDistance >= m_distance) {
        m_wasDestroyed = true;
        m_eventOnDestroy.Invoke();
    }
}

void ProjectileComponent::OnContactBegin2D(const engine::Contact2D& contact) {
    // Without a defined water layer every contact counts as a hit.
    const auto water = engine::Layers::IndexOf(WaterLayerName);
    if (water.has_value() && contact.otherLayer == *water) {
        m_eventOnWater.Invoke();
    } else {
        m_eventOnDestroy.Invoke();
    }
}

}  // namespace game
