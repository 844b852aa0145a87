#pragma once
// A headless scene with a frame loop on virtual time and a physics world attached to it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::test {

// Keeps every contact its object hears of.
class ContactRecorder : public Behaviour {
public:
    void OnContactBegin2D(const Contact2D& contact) override { contacts.push_back(contact); }
    std::vector<Contact2D> contacts;
};

class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() {
        Layers::ResetNames();
        Layers::Define(8, "Red");
        Layers::Define(9, "Blue");
        Layers::Define(10, "Water");
        world.AttachTo(loop);
    }
    ~PhysicsScene() override { Layers::ResetNames(); }

    // A body with a circle collider and a recorder on one object.
    SceneObject& Ball(const char* name, Vec2 at, RigidbodyType2D type, const char* layer,
                      float radius = 0.5f) {
        SceneObject& object = scene.CreateObject(name);
        object.SetPosition({at.x, at.y, 0.0f});
        object.SetLayer(layer);
        object.AddBehaviour<Rigidbody2D>(type);
        object.AddBehaviour<CircleCollider2D>(radius);
        object.AddBehaviour<ContactRecorder>();
        return object;
    }
    static ContactRecorder& Recorder(SceneObject& object) { return *object.GetBehaviour<ContactRecorder>(); }
    static Rigidbody2D& Body(SceneObject& object) { return *object.GetBehaviour<Rigidbody2D>(); }

    Scene scene;
    Time time{Time::Mode::Virtual};
    FrameLoop loop{scene, time};
    PhysicsWorld2D world;
};

}  // namespace engine::test
