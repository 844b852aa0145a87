/*
 * Exercises how rigid bodies respond to forces, gravity, moved objects, disabling and the absence
 * or loss of a physics world. Tests that check plain motion step the world directly by 0.02
 * seconds, so expected values can be worked out by hand; those that need the whole frame go
 * through the loop, which drives the attached world. Results are read back from the body, from its
 * object's position or from the contacts its recorder kept.
 */
#include <box2d/b2_timer.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PhysicsTestScene.h"
#include "engine/platform/Log.h"

namespace engine::test {
namespace {

using BodyTest = PhysicsScene;

TEST_F(BodyTest, AForceActsForOneStepAndAnImpulseAtOnce) {
    SceneObject& ball = Ball("Ball", {0, 0}, RigidbodyType2D::Dynamic, "Default");
    Rigidbody2D& body = Body(ball);
    body.SetMass(2.0f);
    body.AddForce({100, 0});
    world.Step(0.02f);
    // A force of 100 on mass 2 for 0.02 s adds 100 / 2 * 0.02 = 1 unit a second. If the force were
    // kept, the second step would bring the speed to 2.
    EXPECT_NEAR(body.Velocity().x, 100.0f / 2.0f * 0.02f, 1e-4f);
    world.Step(0.02f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f) << "a force is not carried into the next step";

    // An impulse is divided by the mass without any time factor, 4 / 2 = 2, and shows in the
    // velocity before another step runs.
    body.AddForce({0, 4}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.Velocity().y, 2.0f, 1e-4f);
}

TEST_F(BodyTest, MovingBodiesCarryTheirObjectsAndGravityFollowsItsScale) {
    world.SetGravity({0, -10});
    SceneObject& falling = Ball("Falling", {0, 0}, RigidbodyType2D::Dynamic, "Default");
    SceneObject& floating = Ball("Floating", {5, 0}, RigidbodyType2D::Dynamic, "Default");
    SceneObject& sliding = Ball("Sliding", {10, 0}, RigidbodyType2D::Kinematic, "Default");
    Body(floating).SetGravityScale(0.0f);
    Body(sliding).SetVelocity({2, 0});
    falling.SetLocalPosition({0, 0, 7});

    // Free fall over one second covers about 5 units, a little more when summed in steps, so the
    // bound of -4 leaves room for the integration method. The slider goes 2 * 1 = 2 units, from 10
    // to 12.
    for (int i = 0; i < 50; ++i) world.Step(0.02f);  // one second

    EXPECT_LT(falling.Position().y, -4.0f);
    EXPECT_FLOAT_EQ(falling.Position().z, 7.0f) << "depth is the object's own";
    EXPECT_FLOAT_EQ(floating.Position().y, 0.0f);
    EXPECT_NEAR(sliding.Position().x, 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(sliding.Position().y, 0.0f) << "gravity does not move a kinematic body";
}

TEST_F(BodyTest, AnObjectMovedByGameCodeTakesItsBodyAlong) {
    SceneObject& formation = scene.CreateObject("Formation");
    SceneObject& soldier = Ball("Soldier", {0, 0}, RigidbodyType2D::Kinematic, "Blue");
    soldier.SetParent(&formation);
    world.Step(0.02f);

    formation.SetPosition({3, 4, 0});
    // The probe sits where the soldier should now be, so a contact proves that the native body
    // moved and not just the object. It is dynamic because the soldier is kinematic, and two
    // bodies that are not dynamic make no contact.
    SceneObject& probe = Ball("Probe", {3, 4}, RigidbodyType2D::Dynamic, "Red");
    probe.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
    world.Step(0.02f);
    // This test steps the world without the loop, so it asks for the delivery of contacts itself.
    world.DeliverContacts();
    EXPECT_EQ(Recorder(probe).contacts.size(), 1u);
    EXPECT_FLOAT_EQ(soldier.Position().x, 3.0f);
}

TEST_F(BodyTest, SettingsSurviveDisablingAndABodyWithoutWorldIsReported) {
    SceneObject& ball = Ball("Ball", {0, 0}, RigidbodyType2D::Dynamic, "Default");
    Rigidbody2D& body = Body(ball);
    body.SetVelocity({3, 0});
    ball.SetActive(false);
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_EQ(world.BodyCount(), 0u);
    ball.SetActive(true);
    EXPECT_TRUE(body.IsSimulated());
    EXPECT_FLOAT_EQ(body.Velocity().x, 3.0f);

    LogCapture log;
    // A mass of zero is refused with a log entry, and the body goes on reporting 1.
    body.SetMass(0.0f);
    EXPECT_FLOAT_EQ(body.Mass(), 1.0f);
    EXPECT_TRUE(log.HasFragment("mass must be positive"));
}

TEST(PhysicsWithoutWorld, BodiesAndCollidersAreInertAndLogged) {
    Scene scene;
    LogCapture log;
    SceneObject& object = scene.CreateObject("Lonely");
    auto& body = object.AddBehaviour<Rigidbody2D>();
    object.AddBehaviour<CircleCollider2D>();
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_TRUE(log.HasFragment("has no physics world"));
}

TEST(PhysicsWorldLifetime, BodiesAndTheLoopOutlivingTheirWorldAreLeftInert) {
    Scene scene;
    Time time(Time::Mode::Virtual);
    FrameLoop loop(scene, time);
    SceneObject* object = nullptr;
    {
        // The inner scope destroys the world while the scene and the loop it was attached to live
        // on. The object belongs to the outer scene, so the pointer stays valid after the brace.
        PhysicsWorld2D world;
        world.AttachTo(loop);
        object = &scene.CreateObject("Ball");
        object->AddBehaviour<Rigidbody2D>();
        object->AddBehaviour<CircleCollider2D>();
        ASSERT_TRUE(object->GetBehaviour<Rigidbody2D>()->IsSimulated());
    }
    EXPECT_FALSE(object->GetBehaviour<Rigidbody2D>()->IsSimulated());
    object->SetActive(false);  // must not touch the gone world
    loop.RunFrames(3);         // nor must the loop's fixed steps
    EXPECT_EQ(PhysicsWorld2D::Current(), nullptr);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(BodyTest, ABodyAddedLaterTakesOverTheCollidersBelowItAndChildMovesReshapeThem) {
    SceneObject& ship = scene.CreateObject("Ship");
    SceneObject& hull = ship.CreateChild("Hull");
    auto& collider = hull.AddBehaviour<CircleCollider2D>(0.5f);
    collider.SetIsTrigger(true);
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr) << "fixed in the world until a body comes";
    auto& body = ship.AddBehaviour<Rigidbody2D>(RigidbodyType2D::Dynamic);
    EXPECT_EQ(collider.AttachedRigidbody(), &body);

    SceneObject& buoy = Ball("Buoy", {3, 0}, RigidbodyType2D::Static, "Water");
    loop.RunFrames(2);
    EXPECT_TRUE(Recorder(buoy).contacts.empty());
    // The hull's circle now spans 2 to 3 on x, and the buoy's left edge is at 2.5. Before the move
    // the hull ended at 0.5, well clear of it.
    hull.SetLocalPosition({2.5f, 0, 0});  // the hull reaches over the buoy now
    loop.RunFrames(2);
    ASSERT_EQ(Recorder(buoy).contacts.size(), 1u);
    EXPECT_EQ(Recorder(buoy).contacts[0].otherBody, &body);

    body.SetEnabled(false);
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr) << "back to a fixed collider";
    EXPECT_TRUE(collider.IsInWorld());
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A program that steps physics has the quiet profile timer: a step reads no clock for a profile
// nobody looks at, and the profile reads zeros.
TEST_F(BodyTest, StepsReadNoClockForTheNativeProfile) {
    b2Timer timer;
    // After this sleep a running clock would read about 3 ms or more, so an exact zero shows that
    // the timer is a quiet one.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
    Ball("Ball", {0, 0}, RigidbodyType2D::Dynamic, "Default");
    loop.RunFrames(5);
    EXPECT_EQ(world.Native().GetProfile().step, 0.0f);
}

}  // namespace
}  // namespace engine::test
