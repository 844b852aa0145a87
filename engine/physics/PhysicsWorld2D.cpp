#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/ContactHandler.h"
#include "engine/physics/detail/QuietProfileTimer.h"
#include "engine/physics/detail/TouchingPairs.h"
#include "engine/platform/Log.h"

namespace engine {

static_assert(CollisionMatrix::kLayerCount == Layers::kLayerCount, "the matrix covers every scene layer");

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

struct PendingContact {
    Collider2D* a;
    Collider2D* b;
    Vec2 velocityOfBRelativeToA;
    Vec2 point;
    bool trigger;
};

}  // namespace

struct PhysicsWorld2D::Impl : b2ContactListener, b2ContactFilter {
    explicit Impl(PhysicsWorld2D& owner, Vec2 gravity) : self(owner), world(b2Vec2(gravity.x, gravity.y)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        Collider2D* a = ColliderOf(fixtureA);
        Collider2D* b = ColliderOf(fixtureB);
        return a != nullptr && b != nullptr && self.m_matrix.Collides(a->Layer(), b->Layer());
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // A rebuilt fixture of a pair still in touch is no new touch.
        if (!touching.Begin(ColliderOf(fa), ColliderOf(fb))) return;
        b2Body* ba = fa->GetBody();
        b2Body* bb = fb->GetBody();
        b2Vec2 point = 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        if (contact->GetManifold()->pointCount > 0) point = manifold.points[0];
        // Taken now, before the solver resolves the impact.
        const b2Vec2 relative =
            bb->GetLinearVelocityFromWorldPoint(point) - ba->GetLinearVelocityFromWorldPoint(point);
        pending.push_back({ColliderOf(fa),
                           ColliderOf(fb),
                           {relative.x, relative.y},
                           {point.x, point.y},
                           fa->IsSensor() || fb->IsSensor()});
    }

    void EndContact(b2Contact* contact) override {
        touching.End(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    }

    PhysicsWorld2D& self;
    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<PendingContact> pending;
    std::vector<PendingContact> delivering;
    detail::TouchingPairs touching;
};

PhysicsWorld2D::PhysicsWorld2D(Vec2 gravity) : m_impl(std::make_unique<Impl>(*this, gravity)) {
    detail::UseQuietProfileTimer();
    LiveInstances<PhysicsWorld2D>::MakeCurrent(*this);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Bodies and colliders that outlive the world forget their native parts.
    for (Collider2D* collider : std::vector<Collider2D*>(m_impl->colliders)) collider->Detach();
    for (Rigidbody2D* body : std::vector<Rigidbody2D*>(m_impl->bodies)) body->DetachFromWorld();
    LiveInstances<PhysicsWorld2D>::Remove(*this);
}

PhysicsWorld2D* PhysicsWorld2D::Current() { return LiveInstances<PhysicsWorld2D>::Current(); }

Vec2 PhysicsWorld2D::Gravity() const {
    const b2Vec2 g = m_impl->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vec2 gravity) { m_impl->world.SetGravity(b2Vec2(gravity.x, gravity.y)); }

void PhysicsWorld2D::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (m_matrix.Collides(layerA, layerB) == collide) return;
    m_matrix.SetCollision(layerA, layerB, collide);
    // Existing contacts are filtered again at the next step.
    for (b2Body* body = m_impl->world.GetBodyList(); body != nullptr; body = body->GetNext()) {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
            fixture->Refilter();
        }
    }
}

void PhysicsWorld2D::SetLayerCollision(std::string_view layerA, std::string_view layerB, bool collide) {
    const auto a = Layers::IndexOf(layerA);
    const auto b = Layers::IndexOf(layerB);
    if (!a || !b) {
        Log::Error("Unknown physics layer " + std::string(!a ? layerA : layerB) +
                   "; collision matrix unchanged");
        return;
    }
    SetLayerCollision(*a, *b, collide);
}

void PhysicsWorld2D::SetIterations(int velocity, int position) {
    m_velocityIterations = std::max(velocity, 1);
    m_positionIterations = std::max(position, 1);
}

void PhysicsWorld2D::Step(float dt) {
    m_impl->touching.StepStarted();
    for (Rigidbody2D* body : m_impl->bodies) body->SyncFromObject(m_driveMovedBodies ? dt : 0.0f);
    for (Collider2D* collider : m_impl->colliders) collider->Refresh();
    if (m_timesNativeStep) {
        const auto start = std::chrono::steady_clock::now();
        m_impl->world.Step(dt, m_velocityIterations, m_positionIterations);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_nativeStepSeconds += seconds;
        m_longestNativeStepSeconds = std::max(m_longestNativeStepSeconds, seconds);
    } else {
        m_impl->world.Step(dt, m_velocityIterations, m_positionIterations);
    }
    m_impl->touching.StepEnded();
    for (Rigidbody2D* body : m_impl->bodies) body->SyncToObject();
}

namespace {

// Hands one side of a contact to the behaviours of its collider's object and, when the body sits on
// another object, to that object's behaviours too.
void DeliverToSide(Collider2D& self, Collider2D& other, Vec2 velocityOfOther, Vec2 point, bool trigger) {
    Rigidbody2D* otherBody = other.AttachedRigidbody();
    Contact2D contact;
    contact.otherCollider = &other;
    contact.otherColliderObject = &other.Owner();
    contact.otherBody = otherBody;
    contact.other = otherBody != nullptr ? &otherBody->Owner() : &other.Owner();
    contact.otherLayer = contact.other->Layer();
    contact.otherLayerName = contact.other->LayerName();
    contact.relativeVelocity = velocityOfOther;
    contact.point = point;
    contact.isTrigger = trigger;

    SceneObject& own = self.Owner();
    detail::DeliverContact(own, contact);
    Rigidbody2D* body = self.AttachedRigidbody();
    if (body != nullptr && &body->Owner() != &own) detail::DeliverContact(body->Owner(), contact);
}

}  // namespace

void PhysicsWorld2D::DeliverContacts() {
    m_impl->delivering.swap(m_impl->pending);
    m_impl->pending.clear();
    // Handlers may deactivate or destroy colliders: Unregister clears them from this list, so every
    // entry is checked again before each side is told.
    for (std::size_t i = 0; i < m_impl->delivering.size(); ++i) {
        const PendingContact event = m_impl->delivering[i];
        if (event.a == nullptr || event.b == nullptr) continue;
        DeliverToSide(*event.a, *event.b, event.velocityOfBRelativeToA, event.point, event.trigger);
        const PendingContact& after = m_impl->delivering[i];
        if (after.a == nullptr || after.b == nullptr) continue;
        DeliverToSide(*after.b, *after.a, -event.velocityOfBRelativeToA, event.point, event.trigger);
    }
    m_impl->delivering.clear();
}

void PhysicsWorld2D::AttachTo(FrameLoop& loop) {
    m_stepHook = loop.AddScopedHook(FrameLoop::Phase::PhysicsStep, [this, &loop] {
        Step(static_cast<float>(loop.GetTime().FixedDeltaTime()));
    });
    m_contactHook = loop.AddScopedHook(FrameLoop::Phase::ContactDelivery, [this] { DeliverContacts(); });
}

std::size_t PhysicsWorld2D::BodyCount() const { return m_impl->bodies.size(); }
std::size_t PhysicsWorld2D::PendingContactCount() const { return m_impl->pending.size(); }

b2World& PhysicsWorld2D::Native() { return m_impl->world; }

void PhysicsWorld2D::Register(Rigidbody2D& body) {
    if (std::ranges::find(m_impl->bodies, &body) == m_impl->bodies.end()) m_impl->bodies.push_back(&body);
}

void PhysicsWorld2D::Unregister(Rigidbody2D& body) { std::erase(m_impl->bodies, &body); }

void PhysicsWorld2D::Register(Collider2D& collider) {
    if (std::ranges::find(m_impl->colliders, &collider) == m_impl->colliders.end()) {
        m_impl->colliders.push_back(&collider);
    }
}

void PhysicsWorld2D::Unregister(Collider2D& collider) {
    std::erase(m_impl->colliders, &collider);
    m_impl->touching.Forget(&collider);
    for (auto* list : {&m_impl->pending, &m_impl->delivering}) {
        for (PendingContact& event : *list) {
            if (event.a == &collider || event.b == &collider) event.a = event.b = nullptr;
        }
    }
}

}  // namespace engine
