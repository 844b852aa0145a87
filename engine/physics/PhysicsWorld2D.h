#pragma once
// The 2D physics world of a scene (Box2D underneath). One world is current at a time: bodies and
// colliders join the current world when they are enabled. A fixed step
//   1. moves bodies whose objects were moved, turned, rescaled or re-layered by game code,
//   2. steps the simulation,
//   3. writes the simulated placement of moving bodies back to their objects,
// and contact-begin events found during the step are delivered afterwards by DeliverContacts(),
// so handlers may change the world freely.
// A contact begins once per pair of colliders that start touching, and not again while they stay
// in touch: rescaling or re-offsetting a collider, moving its object to another layer that still
// collides, or changing a body's type keeps the touch. It ends when the two separate, when the
// collision matrix switches their layers apart, or when either collider leaves the world (disabled,
// deactivated, destroyed, or moved to another body); touching after that is a new begin, also when
// a collider is switched off and on again within one frame.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/physics/CollisionMatrix.h"

class b2Body;
class b2Fixture;
class b2World;
struct b2FixtureDef;

namespace engine {

class Rigidbody2D;
class Collider2D;

class PhysicsWorld2D {
public:
    // Becomes the current world (the previous one comes back when this one is destroyed).
    explicit PhysicsWorld2D(Vec2 gravity = {0.0f, 0.0f});
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The live world made last (nullptr when none).
    static PhysicsWorld2D* Current();

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    const CollisionMatrix& Matrix() const { return m_matrix; }
    void SetLayerCollision(int layerA, int layerB, bool collide);
    // By layer names; an unknown name is logged and changes nothing.
    void SetLayerCollision(std::string_view layerA, std::string_view layerB, bool collide);

    // Steps the registered bodies by dt seconds (see the order above).
    void Step(float dt);
    // Hands every contact that began since the last call to the behaviours of both sides.
    void DeliverContacts();
    // Runs Step and DeliverContacts in every fixed step of the loop until this world goes or
    // attaches to another loop (either of the two may be destroyed first).
    void AttachTo(FrameLoop& loop);

    int VelocityIterations() const { return m_velocityIterations; }
    int PositionIterations() const { return m_positionIterations; }
    void SetIterations(int velocity, int position);
    // Whether bodies whose objects game code moved a little since the last step (a marching
    // formation carries its soldiers) reach their place by velocity during the step, so that the
    // solver meets what they walk into, instead of being placed there before it (on by default).
    bool DrivesMovedBodies() const { return m_driveMovedBodies; }
    void SetDriveMovedBodies(bool drive) { m_driveMovedBodies = drive; }

    // Whether Step times Box2D's own step (b2World::Step) inside it, the floor that benchmarks hold a
    // frame against (off by default: it reads the clock twice a step).
    void SetTimesNativeStep(bool timed) { m_timesNativeStep = timed; }
    // Seconds spent in Box2D's own step while timed, in total, and the longest single step.
    double NativeStepSeconds() const { return m_nativeStepSeconds; }
    double LongestNativeStepSeconds() const { return m_longestNativeStepSeconds; }
    // How many broad-phase boxes were made anew since the last call (none at the first): Box2D
    // refits a moving fixture's box when its shape has left it, and pairs the new box again with
    // everything it overlaps, so many refits in one step make that step slow. Walks every box.
    int CountBoxRefits();

    // The colliders in the world whose shapes overlap the circle, each once, as placed by the last
    // step (a collider moved since then is found where it was).
    std::vector<Collider2D*> OverlapCircle(Vec2 centre, float radius) const;

    std::size_t BodyCount() const;
    std::size_t PendingContactCount() const;

    // Used by bodies and colliders.
    b2World& Native();
    // Makes a fixture on a body of this world. The broad-phase box of a fixture on a moving body is
    // made a little off its shape, by a different amount for each fixture (see the source).
    b2Fixture* CreateFixture(b2Body& body, const b2FixtureDef& def);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    CollisionMatrix m_matrix;
    int m_velocityIterations = 8;
    int m_positionIterations = 3;
    bool m_driveMovedBodies = true;
    bool m_timesNativeStep = false;
    double m_nativeStepSeconds = 0.0;
    double m_longestNativeStepSeconds = 0.0;
    // Leave the loop with this object; either may be destroyed first.
    FrameLoop::ScopedHook m_stepHook;
    FrameLoop::ScopedHook m_contactHook;
};

}  // namespace engine
