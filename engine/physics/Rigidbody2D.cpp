/*
 * Ties a Box2D body to its scene object. Enabling builds the native body from the stored settings
 * and disabling destroys it, so a setter updates its member first and then the native body if
 * there is one. SyncFromObject belongs before the simulation and SyncToObject after it. They share
 * m_syncedPosition and m_syncedAngle, which tell a move by game code from one by the solver, and
 * m_drive, a velocity lent for a single step.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

b2BodyType ToNative(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    // A value outside the enum ends up static.
    return b2_staticBody;
}

}  // namespace

// After OnDisable this finds no native body and returns at once.
Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
    if (m_body != nullptr) return;
    m_world = PhysicsWorld2D::Current();
    if (m_world == nullptr) {
        Log::Error("Rigidbody2D on " + Owner().Name() + " has no physics world; it is not simulated");
        return;
    }
    const Vec3 position = Owner().Position();
    b2BodyDef def;
    def.type = ToNative(m_type);
    def.position.Set(position.x, position.y);
    def.angle = Owner().Rotation() * kDegToRad;
    def.linearVelocity.Set(m_velocity.x, m_velocity.y);
    def.angularVelocity = m_angularVelocity * kDegToRad;
    def.linearDamping = m_linearDrag;
    def.angularDamping = m_angularDrag;
    def.gravityScale = m_gravityScale;
    def.fixedRotation = m_freezeRotation;
    def.bullet = m_bullet;
    // Leads from the native body back to this object, so the body must not outlive it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_body = m_world->Native().CreateBody(&def);
    // Starting from the body's own placement, the first SyncFromObject sees a move only if game
    // code makes one in between.
    m_syncedPosition = {position.x, position.y};
    m_syncedAngle = def.angle;
    m_world->Register(*this);
    // Colliders below that belong to this body move over to it.
    for (Collider2D* collider : Owner().GetBehavioursInChildren<Collider2D>()) {
        if (collider->IsActiveAndEnabled()) collider->Attach();
    }
    // Box2D recomputes the mass when a fixture with density is added, so the given mass is set
    // after the colliders are on.
    RefreshMass();
}

void Rigidbody2D::DestroyBody() {
    if (m_body == nullptr) return;
    // Read while the native body still exists, so that enabling again resumes the same motion.
    m_velocity = Velocity();
    m_angularVelocity = AngularVelocity();
    // Colliders leave with the body; those still active find another body (or none) right away.
    std::vector<Collider2D*> attached;
    // Collected before any Detach, because a fixture destroyed during the walk would take its next
    // pointer with it.
    for (b2Fixture* f = m_body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        attached.push_back(reinterpret_cast<Collider2D*>(f->GetUserData().pointer));
    }
    for (Collider2D* collider : attached) collider->Detach();
    m_world->Unregister(*this);
    m_world->Native().DestroyBody(m_body);
    // Cleared before the loop below, so IsSimulated is already false while colliders look for
    // another body.
    m_body = nullptr;
    for (Collider2D* collider : attached) {
        if (collider->IsActiveAndEnabled() && &collider->Owner() != &Owner()) collider->Attach();
    }
    m_world = nullptr;
}

// A b2World frees its bodies itself, so the pointers are only dropped; a later DestroyBody then
// returns early.
void Rigidbody2D::DetachFromWorld() {
    m_body = nullptr;
    m_world = nullptr;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    m_type = type;
    if (m_body != nullptr) {
        m_body->SetType(ToNative(type));
        // Box2D's SetType resets the mass from the shapes, so the given mass has to be put back.
        RefreshMass();
    }
}

Vec2 Rigidbody2D::Velocity() const {
    if (m_body == nullptr) return m_velocity;
    const b2Vec2 v = m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    m_velocity = velocity;
    if (m_body != nullptr) m_body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
    return m_body == nullptr ? m_angularVelocity : m_body->GetAngularVelocity() * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    m_angularVelocity = degreesPerSecond;
    if (m_body != nullptr) m_body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// With mass 1, an impulse of 3 adds 3 to the velocity at once, while a force of 3 over a 0.02 s
// step adds 0.06 before damping.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (m_body == nullptr || m_type != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force) {
        m_body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    } else {
        m_body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    m_gravityScale = scale;
    if (m_body != nullptr) m_body->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused too; isfinite catches infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody2D mass must be positive; kept " + std::to_string(m_mass));
        return;
    }
    m_mass = mass;
    RefreshMass();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    m_linearDrag = drag;
    if (m_body != nullptr) m_body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    m_angularDrag = drag;
    if (m_body != nullptr) m_body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    m_freezeRotation = freeze;
    if (m_body != nullptr) m_body->SetFixedRotation(freeze);
}

void Rigidbody2D::SetBullet(bool bullet) {
    m_bullet = bullet;
    if (m_body != nullptr) m_body->SetBullet(bullet);
}

void Rigidbody2D::RefreshMass() {
    if (m_body == nullptr || m_type != RigidbodyType2D::Dynamic) return;
    // Starts again from the shapes' own values, so repeated calls do not compound the scaling.
    // Shapes of mass 4 and inertia 2 on a body of mass 1 give ratio 0.25 and inertia 0.5.
    m_body->ResetMassData();
    b2MassData data;
    m_body->GetMassData(&data);
    // Keep the shapes' inertia in proportion, but the mass the body was given.
    const float ratio = data.mass > 0.0f ? m_mass / data.mass : 1.0f;
    data.I = data.mass > 0.0f ? data.I * ratio : 0.0f;
    data.mass = m_mass;
    if (!m_freezeRotation && data.I <= 0.0f) data.I = m_mass * 0.5f;  // a body without shapes still turns
    m_body->SetMassData(&data);
}

void Rigidbody2D::SyncFromObject(float dt) {
    if (m_body == nullptr) return;
    const Vec3 position = Owner().Position();
    const float angle = Owner().Rotation() * kDegToRad;
    // Exact comparison works because SyncToObject stores what the object reports, not what was
    // written to it.
    if (position.x != m_syncedPosition.x || position.y != m_syncedPosition.y || angle != m_syncedAngle) {
        const b2Vec2 target(position.x, position.y);
        const b2Vec2 move = target - m_body->GetPosition();
        constexpr float kLargestDrivenMove = 0.25f;
        // Squared lengths are compared: a move of (0.1, 0.2) gives 0.05, under the limit of
        // 0.0625, and is driven; (0.2, 0.2) gives 0.08 and is placed.
        if (dt > 0.0f && m_type != RigidbodyType2D::Static && angle == m_body->GetAngle() &&
            move.LengthSquared() <= kLargestDrivenMove * kLargestDrivenMove) {
            // Box2D damps the velocity before it moves the body: ask for that much more.
            const float damping = m_type == RigidbodyType2D::Dynamic ? 1.0f + dt * m_linearDrag : 1.0f;
            // For a move of 0.1 with dt 0.02 and drag 0.5, damping is 1.01 and the drive 5.05;
            // Box2D divides by 1.01, leaving 5, which covers 0.1 in the step.
            const b2Vec2 drive = (damping / dt) * move;
            m_body->SetLinearVelocity(m_body->GetLinearVelocity() + drive);
            m_drive = {move.x / dt, move.y / dt};
            m_body->SetAwake(true);
            // Recorded before the body gets there: if the solver stops it short, SyncToObject sees
            // the difference and writes the real place back.
            m_syncedPosition = {position.x, position.y};
            m_syncedAngle = angle;
            return;
        }
        m_body->SetTransform(target, angle);
        // A body that fell asleep and is then moved by code (a tween, a path) must look for new
        // contacts again: Box2D only tests sleeping bodies against awake ones.
        if (m_type != RigidbodyType2D::Static) m_body->SetAwake(true);
        m_syncedPosition = {position.x, position.y};
        m_syncedAngle = angle;
    }
}

void Rigidbody2D::SyncToObject() {
    if (m_body == nullptr || m_type == RigidbodyType2D::Static) return;
    if (m_drive.x != 0.0f || m_drive.y != 0.0f) {
        // m_drive leaves out the damping factor, because the step has already damped that part
        // away.
        m_body->SetLinearVelocity(m_body->GetLinearVelocity() - b2Vec2(m_drive.x, m_drive.y));
        m_drive = {};
    }
    if (!m_body->IsAwake()) return;
    const b2Vec2 p = m_body->GetPosition();
    const float angle = m_body->GetAngle();
    if (p.x == m_syncedPosition.x && p.y == m_syncedPosition.y && angle == m_syncedAngle) return;
    SceneObject& owner = Owner();
    const Vec3 current = owner.Position();
    // The simulation has no depth, so the object keeps its own z.
    owner.SetPosition({p.x, p.y, current.z});
    if (angle != m_syncedAngle) owner.SetRotation(angle * kRadToDeg);
    // Keep what the object reports, so that rounding through the parents does not look like a move.
    const Vec3 written = owner.Position();
    m_syncedPosition = {written.x, written.y};
    m_syncedAngle = owner.Rotation() * kDegToRad;
}

}  // namespace engine
