/*
 * Turns a collider's settings and its object's world transform into one Box2D fixture, and keeps
 * that fixture in step with the object. Attach picks the body and the world and builds the
 * fixture, Refresh rebuilds it when the placement or a setting has changed, and Detach takes it
 * all down again. A collider without a native body to sit on gets a static body of its own, which
 * it creates, moves and destroys itself. While m_world is set the collider is registered there,
 * and the fixture's user data points back at it.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Shapes smaller than this (a collider scaled to nothing) are left out of the world.
constexpr float kSmallestExtent = 1e-4f;

// Turns counter-clockwise for positive angles: (1, 0) by a quarter turn gives (0, 1).
Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A child's placement in its body's frame comes from world transforms, so it jitters by rounding
// as the body moves and turns. Rebuilding the fixture for that would make the world report every
// overlap as a new contact in each step; only a real change of place, turn or size counts.
bool SamePlacement(const ShapePlacement& a, const ShapePlacement& b) {
    constexpr float kPosition = 1e-4f;  // world units
    constexpr float kAngle = 1e-5f;     // radians
    constexpr float kScale = 1e-5f;     // relative
    const auto close = [](float x, float y, float tolerance) { return std::abs(x - y) <= tolerance; };
    // Relative for scales above 1 and absolute below: at scale 200 the tolerance is 0.002, at 0.5
    // it stays 0.00001.
    const auto closeScale = [&](float x, float y) {
        return close(x, y, kScale * std::max({std::abs(x), std::abs(y), 1.0f}));
    };
    return close(a.position.x, b.position.x, kPosition) && close(a.position.y, b.position.y, kPosition) &&
           close(a.angle, b.angle, kAngle) && closeScale(a.scale.x, b.scale.x) &&
           closeScale(a.scale.y, b.scale.y);
}

// The order matters: scale first, then turn, then move. Offset (1, 0) at scale (2, 1), a quarter
// turn and position (3, 0) ends at (3, 2).
Vec2 ScaledOffset(const ShapePlacement& placement, Vec2 offset) {
    return placement.position +
           Rotate({offset.x * placement.scale.x, offset.y * placement.scale.y}, placement.angle);
}

// The nearest simulated body on the object or an ancestor.
Rigidbody2D* NearestBody(SceneObject& object) {
    for (SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        for (Rigidbody2D* body : at->GetBehaviours<Rigidbody2D>()) {
            // A body that is not simulated is passed over, and the search goes on to the
            // ancestors.
            if (body->IsSimulated()) return body;
        }
    }
    return nullptr;
}

// Lives for one CreateFixture call. Result() stays nullptr when the shape was too small to build.
class FixtureBuilder final : public ShapeSink {
public:
    FixtureBuilder(PhysicsWorld2D& world, b2Body& body, b2FixtureDef def)
        : m_world(world), m_body(body), m_def(def) {}

    void Circle(Vec2 centre, float radius) override {
        if (radius < kSmallestExtent) return;
        b2CircleShape shape;
        shape.m_p.Set(centre.x, centre.y);
        shape.m_radius = radius;
        Add(shape);
    }
    void Box(Vec2 centre, Vec2 halfSize, float angleRadians) override {
        if (halfSize.x < kSmallestExtent || halfSize.y < kSmallestExtent) return;
        b2PolygonShape shape;
        shape.SetAsBox(halfSize.x, halfSize.y, b2Vec2(centre.x, centre.y), angleRadians);
        Add(shape);
    }
    b2Fixture* Result() const { return m_fixture; }

private:
    void Add(const b2Shape& shape) {
        if (m_fixture != nullptr) return;  // one shape per collider
        // The shape is a local of the caller; this is enough because Box2D clones it while
        // creating the fixture.
        m_def.shape = &shape;
        m_fixture = m_world.CreateFixture(m_body, m_def);
    }
    PhysicsWorld2D& m_world;
    b2Body& m_body;
    b2FixtureDef m_def;
    b2Fixture* m_fixture = nullptr;
};

}  // namespace

// The world's list and the fixture's user data hold raw pointers to this collider, so both must be
// gone before it is.
Collider2D::~Collider2D() { Detach(); }

void Collider2D::OnEnable() { Attach(); }

void Collider2D::OnDisable() { Detach(); }

void Collider2D::SetIsTrigger(bool trigger) {
    m_isTrigger = trigger;
    if (m_fixture != nullptr) m_fixture->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    m_offset = offset;
    // The offset is baked into the shape's geometry, so unlike friction or the sensor flag it
    // needs a new fixture, made at the next Refresh.
    m_dirty = true;
}

void Collider2D::SetFriction(float friction) {
    m_friction = friction;
    if (m_fixture != nullptr) m_fixture->SetFriction(friction);
}

void Collider2D::SetRestitution(float restitution) {
    m_restitution = restitution;
    if (m_fixture != nullptr) m_fixture->SetRestitution(restitution);
}

ShapePlacement Collider2D::CurrentPlacement() const {
    SceneObject& own = Owner();
    ShapePlacement placement;
    const Vec3 scale = own.LossyScale();
    // Mirrored objects count by size alone: a scale of -2 gives 2, and the offset is not flipped.
    placement.scale = {std::abs(scale.x), std::abs(scale.y)};
    // Here the native body already carries the object's position and angle, so only the scale is
    // left to apply.
    if (m_attached == nullptr || &m_attached->Owner() == &own) return placement;
    SceneObject& bodyObject = m_attached->Owner();
    const float bodyAngle = bodyObject.Rotation() * kDegToRad;
    // Turns the world-space difference back into the body's frame: a body at (1, 0) turned 90
    // degrees with a child at (1, 2) gives (2, 0).
    placement.position = Rotate((own.Position() - bodyObject.Position()).XY(), -bodyAngle);
    placement.angle = own.Rotation() * kDegToRad - bodyAngle;
    return placement;
}

void Collider2D::Attach() {
    if (!Enabled() || !Owner().ActiveInHierarchy()) return;
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr) {
        Log::Error("Collider2D on " + Owner().Name() + " has no physics world; it touches nothing");
        return;
    }
    Rigidbody2D* body = NearestBody(Owner());
    // Going on would pass through Detach, whose Unregister drops the remembered touches and
    // pending contacts of this collider.
    if (m_fixture != nullptr && body == m_attached && world == m_world) return;
    Detach();
    // World, body and layer are set before the fixture is made: CurrentPlacement reads m_attached,
    // and the world's contact filter reads the layer.
    m_world = world;
    m_attached = body;
    m_layer = Owner().Layer();
    m_world->Register(*this);
    CreateFixture(CurrentPlacement());
}

void Collider2D::Detach() {
    if (m_world == nullptr) return;
    // Needs m_world to destroy an own body, so it runs before the pointer is cleared.
    DestroyFixture();
    m_world->Unregister(*this);
    Rigidbody2D* previous = m_attached;
    m_world = nullptr;
    m_attached = nullptr;
    // Comes last, when the fixture no longer counts towards the body's mass.
    if (previous != nullptr) previous->RefreshMass();
}

void Collider2D::CreateFixture(const ShapePlacement& placement) {
    b2Body* body = m_attached != nullptr ? m_attached->NativeBody() : nullptr;
    if (body == nullptr) {
        // Refresh keeps this body when it rebuilds the fixture, so it is made only once per
        // attachment.
        if (m_ownBody == nullptr) {
            const Vec3 position = Owner().Position();
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(position.x, position.y);
            def.angle = Owner().Rotation() * kDegToRad;
            m_ownBody = m_world->Native().CreateBody(&def);
        }
        body = m_ownBody;
    }
    b2FixtureDef def;
    def.isSensor = m_isTrigger;
    def.friction = m_friction;
    def.restitution = m_restitution;
    def.density = 1.0f;
    // The world finds the collider of a fixture through this pointer, in contact filtering,
    // contact events and overlap queries.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    FixtureBuilder builder(*m_world, *body, def);
    BuildShape(builder, placement, m_offset);
    m_fixture = builder.Result();
    // Recorded even when no fixture came out, so a collider scaled to nothing is not tried again
    // until something changes.
    m_placement = placement;
    m_dirty = false;
    if (m_attached != nullptr) m_attached->RefreshMass();
}

void Collider2D::DestroyFixture() {
    // The fixture goes before its own body, since destroying a Box2D body frees its fixtures and
    // would leave m_fixture dangling.
    if (m_fixture != nullptr) {
        m_fixture->GetBody()->DestroyFixture(m_fixture);
        m_fixture = nullptr;
    }
    if (m_ownBody != nullptr) {
        m_world->Native().DestroyBody(m_ownBody);
        m_ownBody = nullptr;
    }
}

void Collider2D::Refresh() {
    if (m_world == nullptr) return;
    const int layer = Owner().Layer();
    if (layer != m_layer) {
        // Stored before Refilter, because the filter asks the collider for its layer when contacts
        // are checked again.
        m_layer = layer;
        if (m_fixture != nullptr) m_fixture->Refilter();
    }
    if (m_ownBody != nullptr) {
        const Vec3 position = Owner().Position();
        const float angle = Owner().Rotation() * kDegToRad;
        const b2Vec2 now = m_ownBody->GetPosition();
        // The static body is moved in place, so a moved collider without a body keeps its fixture.
        if (now.x != position.x || now.y != position.y || m_ownBody->GetAngle() != angle) {
            m_ownBody->SetTransform(b2Vec2(position.x, position.y), angle);
        }
    }
    // On its body's own object a collider is placed by the object's scale alone: the common case
    // (every walking unit, every frame) is told without working out the whole placement.
    if (!m_dirty && m_attached != nullptr && &m_attached->Owner() == &Owner()) {
        const Vec3 scale = Owner().LossyScale();
        if (std::abs(scale.x) == m_placement.scale.x && std::abs(scale.y) == m_placement.scale.y) return;
    }
    const ShapePlacement placement = CurrentPlacement();
    // The dirty flag overrides an equal placement, since a new size, radius or offset does not
    // show in it.
    if (!m_dirty && SamePlacement(placement, m_placement)) return;
    // Not a Detach: the collider stays registered and keeps its own body, so a pair still in touch
    // is not announced again.
    if (m_fixture != nullptr) {
        m_fixture->GetBody()->DestroyFixture(m_fixture);
        m_fixture = nullptr;
    }
    CreateFixture(placement);
}

void CircleCollider2D::BuildShape(ShapeSink& sink, const ShapePlacement& placement, Vec2 offset) const {
    // Stays a circle under uneven scale: radius 0.5 at scale (2, 3) becomes 1.5.
    sink.Circle(ScaledOffset(placement, offset), m_radius * std::max(placement.scale.x, placement.scale.y));
}

// Box2D takes half sizes, and a negative size counts as positive: size (2, -1) at scale (3, 2)
// gives (3, 1).
void BoxCollider2D::BuildShape(ShapeSink& sink, const ShapePlacement& placement, Vec2 offset) const {
    sink.Box(ScaledOffset(placement, offset),
             {std::abs(m_size.x) * 0.5f * placement.scale.x, std::abs(m_size.y) * 0.5f * placement.scale.y},
             placement.angle);
}

}  // namespace engine
