#pragma once
// What a behaviour learns when a 2D contact begins. Delivered after the physics step, once to each
// side, each time with the other side's objects.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Collider2D;
class Rigidbody2D;

struct Contact2D {
    // The other side's body object, or the other collider's object when it has no body.
    SceneObject* other = nullptr;
    // The other collider's own object (a child of `other` when the collider sits on a child).
    SceneObject* otherColliderObject = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* otherBody = nullptr;  // nullptr for a collider without a body
    int otherLayer = 0;                // layer of `other`
    std::string otherLayerName;
    // Velocity of the other side relative to this side at the first contact point, taken when the
    // contact began (before the step resolved it).
    Vec2 relativeVelocity;
    Vec2 point;              // first contact point in world units (body centres midpoint for sensors)
    bool isTrigger = false;  // either collider is a sensor
};

}  // namespace engine
