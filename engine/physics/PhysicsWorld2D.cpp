#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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
#include "engine/physics/detail/BoxRefits.h"
#include "engine/physics/detail/ContactHandler.h"
#include "engine/physics/detail/QuietProfileTimer.h"
#include "engine/physics/detail/TouchingPairs.h"
#include "engine/platform/Log.h"

namespace engine {

static_assert(CollisionMatrix::kLayerCount == Layers::kLayerCount, "the matrix covers every scene layer");

namespace {

// Reads back the pointer that Collider2D::CreateFixture stored in the fixture's user data.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// A contact waiting for delivery. Both pointers are nullptr once either collider has left the
// world, which marks the entry as void.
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

    // Box2D calls this when two fixtures come near each other or after a Refilter. The layers are
    // those the colliders stored at their last Attach or Refresh, not a fresh look at the objects.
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
        // Sensor contacts have no manifold points in Box2D, so the midpoint of the two mass
        // centres stands in for the contact point.
        b2Vec2 point = 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        if (contact->GetManifold()->pointCount > 0) point = manifold.points[0];
        // Taken now, before the solver resolves the impact.
        const b2Vec2 relative =
            bb->GetLinearVelocityFromWorldPoint(point) - ba->GetLinearVelocityFromWorldPoint(point);
        // Queued and not delivered here, because Box2D locks its world during the step, and a
        // handler that removed a collider would have to destroy a fixture. For A moving at (2, 0)
        // and B at (-1, 0) without spin, the stored velocity is (-3, 0).
        pending.push_back({ColliderOf(fa),
                           ColliderOf(fb),
                           {relative.x, relative.y},
                           {point.x, point.y},
                           fa->IsSensor() || fb->IsSensor()});
    }

    void EndContact(b2Contact* contact) override {
        touching.End(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    }

    // Where the next fixture's broad-phase box is made, relative to its shape: a two-dimensional
    // low-discrepancy sequence, so that any run of fixtures made together spreads evenly over the
    // margin, and the same fixtures get the same boxes in every run.
    b2Vec2 NextBoxShift() {
        constexpr double kStepX = 0.7548776662466927;  // 1/g and 1/g^2 for g^3 = g + 1
        constexpr double kStepY = 0.5698402909980532;
        const double n = static_cast<double>(boxShifts++);
        const auto centred = [](double x) { return static_cast<float>(2.0 * (x - std::floor(x)) - 1.0); };
        // Less than the margin, so the box still holds the shape with room on every side.
        constexpr float kReach = 0.8f * b2_aabbExtension;
        return {kReach * centred(0.5 + n * kStepX), kReach * centred(0.5 + n * kStepY)};
    }

    PhysicsWorld2D& self;
    b2World world;
    std::uint64_t boxShifts = 0;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<PendingContact> pending;
    std::vector<PendingContact> delivering;
    detail::TouchingPairs touching;
    detail::BoxRefits boxRefits;
};

PhysicsWorld2D::PhysicsWorld2D(Vec2 gravity) : m_impl(std::make_unique<Impl>(*this, gravity)) {
    detail::UseQuietProfileTimer();
    LiveInstances<PhysicsWorld2D>::MakeCurrent(*this);
}

// The lists are copied because Detach takes the collider out of the list being walked. This has to
// happen while m_impl is still alive, as Detach destroys fixtures in its Box2D world.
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
    // An unchanged pair returns early and spares the pass over the fixtures below.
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
        // If both names are unknown, the message names the first one.
        Log::Error("Unknown physics layer " + std::string(!a ? layerA : layerB) +
                   "; collision matrix unchanged");
        return;
    }
    SetLayerCollision(*a, *b, collide);
}

void PhysicsWorld2D::SetIterations(int velocity, int position) {
    // Values below one are raised to one, so the solver makes at least one pass.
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

int PhysicsWorld2D::CountBoxRefits() { return m_impl->boxRefits.Count(m_impl->world); }

namespace {

// Hands one side of a contact to the behaviours of its collider's object and, when the body sits on
// another object, to that object's behaviours too.
void DeliverToSide(Collider2D& self, Collider2D& other, Vec2 velocityOfOther, Vec2 point, bool trigger) {
    Rigidbody2D* otherBody = other.AttachedRigidbody();
    Contact2D contact;
    contact.otherCollider = &other;
    contact.otherColliderObject = &other.Owner();
    contact.otherBody = otherBody;
    // A collider on a child reports its body's object here, and the layer and its name are taken
    // from that object; otherColliderObject still points to the child.
    contact.other = otherBody != nullptr ? &otherBody->Owner() : &other.Owner();
    contact.otherLayer = contact.other->Layer();
    contact.otherLayerName = contact.other->LayerName();
    contact.relativeVelocity = velocityOfOther;
    contact.point = point;
    contact.isTrigger = trigger;

    SceneObject& own = self.Owner();
    detail::DeliverContact(own, contact);
    Rigidbody2D* body = self.AttachedRigidbody();
    // The comparison keeps an object that holds both the collider and its body from being told
    // twice.
    if (body != nullptr && &body->Owner() != &own) detail::DeliverContact(body->Owner(), contact);
}

}  // namespace

void PhysicsWorld2D::DeliverContacts() {
    // After the swap, contacts queued while handlers run land in pending and wait for the next
    // delivery. Swapping also lets the two vectors reuse their storage.
    m_impl->delivering.swap(m_impl->pending);
    m_impl->pending.clear();
    // Handlers may deactivate or destroy colliders: Unregister clears them from this list, so every
    // entry is checked again before each side is told.
    for (std::size_t i = 0; i < m_impl->delivering.size(); ++i) {
        // A copy, because a handler may cause Unregister to clear the entry while its velocity and
        // point are still needed for the second side.
        const PendingContact event = m_impl->delivering[i];
        if (event.a == nullptr || event.b == nullptr) continue;
        DeliverToSide(*event.a, *event.b, event.velocityOfBRelativeToA, event.point, event.trigger);
        // Read again from the list, not from the copy: if the first side's handlers removed either
        // collider, the second side is not told.
        const PendingContact& after = m_impl->delivering[i];
        if (after.a == nullptr || after.b == nullptr) continue;
        // Seen from B the motion is reversed: a stored (-3, 0) is reported as (3, 0).
        DeliverToSide(*after.b, *after.a, -event.velocityOfBRelativeToA, event.point, event.trigger);
    }
    m_impl->delivering.clear();
}

void PhysicsWorld2D::AttachTo(FrameLoop& loop) {
    // The step uses the loop's fixed time step, read anew on each run. Both this object and the
    // loop are captured by reference, so they must outlive the hook.
    m_stepHook = loop.AddScopedHook(FrameLoop::Phase::PhysicsStep, [this, &loop] {
        Step(static_cast<float>(loop.GetTime().FixedDeltaTime()));
    });
    m_contactHook = loop.AddScopedHook(FrameLoop::Phase::ContactDelivery, [this] { DeliverContacts(); });
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircle(Vec2 centre, float radius) const {
    struct Query final : b2QueryCallback {
        b2CircleShape circle;
        b2Transform placed;
        std::vector<Collider2D*> found;

        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* collider = ColliderOf(fixture);
            if (collider == nullptr || std::find(found.begin(), found.end(), collider) != found.end())
                return true;
            const b2Shape* shape = fixture->GetShape();
            for (int child = 0; child < shape->GetChildCount(); ++child) {
                if (b2TestOverlap(shape, child, &circle, 0, fixture->GetBody()->GetTransform(), placed)) {
                    found.push_back(collider);
                    break;
                }
            }
            return true;
        }
    } query;
    query.circle.m_radius = radius;
    query.placed.Set(b2Vec2(centre.x, centre.y), 0.0f);
    b2AABB box;
    box.lowerBound.Set(centre.x - radius, centre.y - radius);
    box.upperBound.Set(centre.x + radius, centre.y + radius);
    m_impl->world.QueryAABB(&query, box);
    return query.found;
}

std::size_t PhysicsWorld2D::BodyCount() const { return m_impl->bodies.size(); }
std::size_t PhysicsWorld2D::PendingContactCount() const { return m_impl->pending.size(); }

b2World& PhysicsWorld2D::Native() { return m_impl->world; }

// Box2D refits a fixture's broad-phase box only when the shape has left it, and then pairs the new
// box with everything it overlaps. Boxes made at the same moment around bodies that then move
// together (the soldiers of a formation on its path) are all left on the same step, which refits
// and re-pairs them all at once: a step many times the cost of the others. A box made off its shape
// by its own amount is left after its own distance, and once refitted at different steps the boxes
// stay apart for as long as the bodies move alike. The box is made with the body moved by that
// amount and the body is then put back, which keeps the box (it still holds the shape).
b2Fixture* PhysicsWorld2D::CreateFixture(b2Body& body, const b2FixtureDef& def) {
    if (body.GetType() == b2_staticBody) return body.CreateFixture(&def);
    const b2Vec2 position = body.GetPosition();
    const float angle = body.GetAngle();
    body.SetTransform(position + m_impl->NextBoxShift(), angle);
    b2Fixture* fixture = body.CreateFixture(&def);
    body.SetTransform(position, angle);
    return fixture;
}

void PhysicsWorld2D::Register(Rigidbody2D& body) {
    // Registering twice leaves one entry, so a body is not synchronised twice in a step.
    if (std::ranges::find(m_impl->bodies, &body) == m_impl->bodies.end()) m_impl->bodies.push_back(&body);
}

void PhysicsWorld2D::Unregister(Rigidbody2D& body) { std::erase(m_impl->bodies, &body); }

void PhysicsWorld2D::Register(Collider2D& collider) {
    // The same guard as for bodies; a duplicate would be refreshed twice in each step.
    if (std::ranges::find(m_impl->colliders, &collider) == m_impl->colliders.end()) {
        m_impl->colliders.push_back(&collider);
    }
}

void PhysicsWorld2D::Unregister(Collider2D& collider) {
    // Forgetting the touching pairs matters as much as leaving the list, since a later collider
    // could be allocated at the same address.
    std::erase(m_impl->colliders, &collider);
    m_impl->touching.Forget(&collider);
    for (auto* list : {&m_impl->pending, &m_impl->delivering}) {
        for (PendingContact& event : *list) {
            // Entries are voided, not erased, because DeliverContacts may be walking the list by
            // index. Both sides are cleared, so the remaining collider hears nothing of this
            // contact if it has not been told yet.
            if (event.a == &collider || event.b == &collider) event.a = event.b = nullptr;
        }
    }
}

}  // namespace engine
