#pragma once
// Base of the 2D colliders. A collider belongs to the nearest body on its object or an ancestor;
// without one it is fixed in the world. Its shape follows its object: moving, turning or scaling the
// object (or deactivating it) is picked up at the next physics step. The object's layer decides,
// through the world's collision matrix, what it touches.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class PhysicsWorld2D;

// Receives the shapes a collider is made of, placed in the body's frame.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void Circle(Vec2 centre, float radius) = 0;
    virtual void Box(Vec2 centre, Vec2 halfSize, float angleRadians) = 0;
};

// Where a collider's object lies in its body's frame.
struct ShapePlacement {
    Vec2 position;       // of the collider's object, in the body's frame
    float angle = 0.0f;  // radians, relative to the body
    Vec2 scale{1.0f, 1.0f};
    bool operator==(const ShapePlacement&) const = default;
};

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);
    Vec2 Offset() const { return m_offset; }
    void SetOffset(Vec2 offset);
    float Friction() const { return m_friction; }
    void SetFriction(float friction);
    float Restitution() const { return m_restitution; }
    void SetRestitution(float restitution);

    // The body this collider belongs to, or nullptr.
    Rigidbody2D* AttachedRigidbody() const { return m_attached; }
    bool IsInWorld() const { return m_fixture != nullptr; }
    // Layer of the collider's own object, as last seen by the physics step.
    int Layer() const { return m_layer; }

    // Used by the world and bodies.
    // Rebuilds the shape when the object's placement, scale, layer or body has changed.
    void Refresh();
    void Attach();
    void Detach();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Shape changes by a derived collider.
    void MarkDirty() { m_dirty = true; }
    virtual void BuildShape(ShapeSink& sink, const ShapePlacement& placement, Vec2 offset) const = 0;

private:
    ShapePlacement CurrentPlacement() const;
    void CreateFixture(const ShapePlacement& placement);
    void DestroyFixture();

    bool m_isTrigger = false;
    Vec2 m_offset;
    float m_friction = 0.4f;
    float m_restitution = 0.0f;
    bool m_dirty = true;

    PhysicsWorld2D* m_world = nullptr;
    Rigidbody2D* m_attached = nullptr;
    b2Body* m_ownBody = nullptr;  // for a collider without a body
    b2Fixture* m_fixture = nullptr;
    ShapePlacement m_placement;
    int m_layer = 0;
};

}  // namespace engine
