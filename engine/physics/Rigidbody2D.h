#pragma once
// A 2D physics body on a scene object. Colliders on the same object or on children without a body
// of their own belong to it. Settings survive disabling: the native body is created on enable and
// destroyed on disable. Mass defaults to 1 whatever the colliders' sizes.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Behaviour {
public:
    explicit Rigidbody2D(RigidbodyType2D type = RigidbodyType2D::Dynamic) : m_type(type) {}
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return m_type; }
    void SetBodyType(RigidbodyType2D type);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // A force acts over the next step; an impulse changes the velocity at once. Only dynamic
    // bodies react; a disabled body ignores it.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    float GravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    float Mass() const { return m_mass; }
    // Values of 0 or less are refused (logged) and leave the mass as it was.
    void SetMass(float mass);
    float LinearDrag() const { return m_linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool freeze);
    // Continuous collision for fast small bodies (projectiles).
    bool IsBullet() const { return m_bullet; }
    void SetBullet(bool bullet);

    // True while a native body exists (enabled on an active object, with a world).
    bool IsSimulated() const { return m_body != nullptr; }

    // Used by the world and by colliders.
    b2Body* NativeBody() const { return m_body; }
    // Before a step of `dt` seconds: a body whose object game code moved a little (a marching
    // formation carries its soldiers) is given the velocity that takes it there during the step, so
    // the solver meets what it walks into; a large move, a turn or a `dt` of 0 places it at once.
    void SyncFromObject(float dt = 0.0f);
    void SyncToObject();
    void RefreshMass();
    // The world is going away: forget the native body without touching it.
    void DetachFromWorld();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CreateBody();
    void DestroyBody();

    RigidbodyType2D m_type;
    float m_gravityScale = 1.0f;
    float m_mass = 1.0f;
    float m_linearDrag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_freezeRotation = false;
    bool m_bullet = false;
    Vec2 m_velocity;  // kept while there is no native body
    float m_angularVelocity = 0.0f;

    b2Body* m_body = nullptr;
    PhysicsWorld2D* m_world = nullptr;
    // Placement last written to or read from the object, to notice moves by game code.
    Vec2 m_syncedPosition;
    float m_syncedAngle = 0.0f;
    // The velocity added for this step's move by code, taken off again after the step.
    Vec2 m_drive;
};

}  // namespace engine
