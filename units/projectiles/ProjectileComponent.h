#pragma once
// A launched projectile. It flies on its own 2D body, measures how far it has come from its launch
// point, fakes height by growing towards mid-flight and shrinking back, and signals its landing once
// the set distance is covered. A catapult stone keeps its damage collider off until the last 2.5 per
// cent of the flight, so it hits only where it lands; a ballista bolt hits whatever it touches.
// What a landing or hit does to the projectile itself is wired to its events by the template.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WiredEvent.h"
#include "vocabulary/TeamEnums.h"
#include "vocabulary/UnitAssets.h"

namespace game {

class ProjectileComponent final : public engine::Behaviour {
public:
    static constexpr const char* WaterLayerName = "Water";
    // Past this share of the flight a catapult stone arms its damage collider.
    static constexpr float ArmRatio = 0.975f;

    // The asset is required; the collider object (a child carrying the damage collider) may be null.
    ProjectileComponent(const game::Projectile* projectile, engine::SceneObject* colliderObj);

    // End of the flight: the landing, or a contact with anything but water.
    engine::WiredEvent<>& EventOnDestroy() { return m_eventOnDestroy; }
    engine::WiredEvent<>& EventOnWater() { return m_eventOnWater; }

    const game::Projectile* Projectile() const { return m_projectile; }
    EWeaponType GetProjectileType() const { return m_projectile->type; }

    // Flight length in world units; 0 or less means the projectile never lands by itself.
    float Distance() const { return m_distance; }
    void SetDistance(float distance) { m_distance = distance; }

    // Gives the damage collider's object the scale (r, r, 1): a unit-radius collider then reaches r.
    void SetColliderRadiusDamage(float damageRadius);

    // Invokes the end-of-flight event; for scene content such as an animation event.
    void OnDestroyEvent();

    // Flight state, as of the last frame.
    float CurrentDistance() const { return m_currDistance; }
    float Ratio() const { return m_ratio; }
    bool WasDestroyed() const { return m_wasDestroyed; }
    // Where the flight ends: Distance from the launch point along the way it has flown.
    engine::Vec2 LandingPoint() const;

    void Start() override;
    void Update() override;
    void OnContactBegin2D(const engine::Contact2D& contact) override;

private:
    engine::WiredEvent<> m_eventOnDestroy;
    engine::WiredEvent<> m_eventOnWater;
    const game::Projectile* m_projectile;
    engine::Ref<engine::SceneObject> m_colliderObj;
    float m_distance = 0.0f;
    engine::Vec2 m_startPos;
    bool m_wasDestroyed = false;
    float m_currDistance = 0.0f;
    float m_ratio = 0.0f;
    engine::Vec3 m_initScale{1.0f, 1.0f, 1.0f};
    float m_delta = 0.0f;
};

}  // namespace game
