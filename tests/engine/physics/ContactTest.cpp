/*
 * Covers when a contact begins, who hears of it and what it says about the other side. Most tests
 * place two objects on a collision course, run the loop on virtual time, and then count what the
 * recorders kept; since a contact is recorded once when it begins, the count tells a lasting touch
 * from a repeated one. Changes to layers, scale or activity need frames run after them before
 * their effect shows in the recorders. Where cases share one world, objects are destroyed and a
 * frame is run between cases so that none meets leftovers.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace engine::test {
namespace {

using ContactTest = PhysicsScene;

TEST_F(ContactTest, BothSidesHearOfTheContactOnceWithTheOtherObjectLayerAndRelativeVelocity) {
    SceneObject& bolt = Ball("Bolt", {0, 0}, RigidbodyType2D::Dynamic, "Red", 0.25f);
    SceneObject& wall = Ball("Wall", {2, 0}, RigidbodyType2D::Static, "Blue");
    Body(bolt).SetVelocity({10, 0});

    // The bolt's centre can get to 2 - 0.5 - 0.25 = 1.25, which takes 0.125 s at speed 10, so half
    // a second leaves ample time for the impact.
    loop.RunFor(0.5);

    ASSERT_EQ(Recorder(bolt).contacts.size(), 1u);
    ASSERT_EQ(Recorder(wall).contacts.size(), 1u);
    const Contact2D& seenByBolt = Recorder(bolt).contacts[0];
    const Contact2D& seenByWall = Recorder(wall).contacts[0];
    EXPECT_EQ(seenByBolt.other, &wall);
    EXPECT_EQ(seenByBolt.otherLayerName, "Blue");
    // The fixture defines "Blue" as layer 9, so the number and the name must agree.
    EXPECT_EQ(seenByBolt.otherLayer, 9);
    EXPECT_EQ(seenByWall.other, &bolt);
    EXPECT_EQ(seenByWall.otherLayerName, "Red");
    // Velocities from before the impact: the bolt comes at the wall at 10 units a second.
    EXPECT_NEAR(seenByWall.relativeVelocity.x, 10.0f, 1e-3f);
    // The relative velocity is the other side's minus one's own: the wall sees 10 - 0 = 10, the
    // bolt sees 0 - 10 = -10.
    EXPECT_NEAR(seenByWall.relativeVelocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(seenByBolt.relativeVelocity.x, -10.0f, 1e-3f);
    EXPECT_NEAR(seenByWall.point.x, 1.5f, 0.25f);
    EXPECT_FALSE(seenByWall.isTrigger);
    // The bolt stopped at the wall, and its object followed the body.
    EXPECT_LT(bolt.Position().x, 1.3f);
}

TEST_F(ContactTest, TheCollisionMatrixDecidesWhichLayersTouch) {
    struct Case {
        const char* moving;
        const char* still;
        bool switchOff;  // the pair Red/Blue is switched off before the run
        bool touches;
    };
    const Case cases[] = {
        {"Red", "Blue", false, true},     {"Red", "Blue", true, false},
        {"Blue", "Red", true, false},  // the matrix is symmetric
        {"Red", "Red", true, true},    // other pairs are untouched
        {"Default", "Water", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moving) + " into " + c.still + (c.switchOff ? " (Red/Blue off)" : ""));
        // Set afresh for each case, on as well as off, so the matrix left by the case before has
        // no influence.
        world.SetLayerCollision("Red", "Blue", !c.switchOff);
        SceneObject& mover = Ball("Mover", {0, 0}, RigidbodyType2D::Dynamic, c.moving);
        SceneObject& target = Ball("Target", {3, 0}, RigidbodyType2D::Static, c.still);
        Body(mover).SetVelocity({10, 0});
        // Unhindered, the mover covers 10 * 0.6 = 6 units and ends beyond the target at 3. When
        // the pair touches, the two radii of 0.5 stop it near 2, so the position tells the
        // outcomes apart as clearly as the recorder does.
        loop.RunFor(0.6);
        EXPECT_EQ(!Recorder(target).contacts.empty(), c.touches);
        EXPECT_EQ(mover.Position().x > 3.0f, !c.touches) << "a switched-off pair passes through";
        scene.Destroy(mover);
        scene.Destroy(target);
        // Gives the loop a frame without the old pair before the next case puts new balls in the
        // same places.
        loop.RunFrames(1);
    }
}

TEST_F(ContactTest, SwitchingAPairOffEndsTouchingAlreadyUnderWay) {
    SceneObject& a = Ball("A", {0, 0}, RigidbodyType2D::Dynamic, "Red");
    SceneObject& b = Ball("B", {0.8f, 0}, RigidbodyType2D::Static, "Blue");
    // The centres are 0.8 apart and the radii add up to 1, so the two overlap from the start. As a
    // sensor, B does not push A out, and the overlap lasts until the matrix ends it.
    b.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
    loop.RunFrames(2);
    ASSERT_EQ(Recorder(a).contacts.size(), 1u);
    world.SetLayerCollision("Red", "Blue", false);
    // Physics has to run while the pair is off. Switching it back on at once would give the world
    // no step in which to see the touch end.
    loop.RunFrames(2);
    world.SetLayerCollision("Red", "Blue", true);
    loop.RunFrames(2);
    EXPECT_EQ(Recorder(a).contacts.size(), 2u) << "the overlap begins again once the pair is back on";
}

TEST_F(ContactTest, TwoBodiesThatAreNotDynamicNeverTouch) {
    struct Case {
        RigidbodyType2D moving;
        RigidbodyType2D still;
        bool touches;
    };
    const Case cases[] = {
        {RigidbodyType2D::Dynamic, RigidbodyType2D::Static, true},
        {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, true},
        {RigidbodyType2D::Kinematic, RigidbodyType2D::Static, false},
        {RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false},
    };
    for (const Case& c : cases) {
        // Packs both types into one number for the failure message: the tens hold the moving type,
        // the units the still one.
        SCOPED_TRACE(static_cast<int>(c.moving) * 10 + static_cast<int>(c.still));
        SceneObject& mover = Ball("Mover", {0, 0}, c.moving, "Default");
        SceneObject& target = Ball("Target", {2, 0}, c.still, "Default");
        // Sensors too: a kinematic ship passing over a static castle reports nothing.
        target.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
        Body(mover).SetVelocity({10, 0});
        // The mover travels 10 * 0.4 = 4 units, past the target at 2, so a missing contact cannot
        // be put down to the two not having met.
        loop.RunFor(0.4);
        EXPECT_EQ(!Recorder(mover).contacts.empty(), c.touches);
        EXPECT_EQ(!Recorder(target).contacts.empty(), c.touches);
        scene.Destroy(mover);
        scene.Destroy(target);
        loop.RunFrames(1);
    }
}

TEST_F(ContactTest, AChildColliderOfATurnedMovingBodyBeginsEachOverlapOnce) {
    // The child's place in the body's frame is worked out from world positions every step; rounding
    // must not rebuild its shape, or every step would begin the overlap again.
    SceneObject& zone = Ball("Zone", {3, 0}, RigidbodyType2D::Static, "Water", 2.0f);
    zone.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
    SceneObject& bolt = scene.CreateObject("Bolt");
    bolt.SetLayer("Red");
    // Awkward angles, scales and speeds are chosen so that the child's recomputed place carries
    // rounding errors from step to step.
    bolt.SetRotation(33.0f);
    auto& body = bolt.AddBehaviour<Rigidbody2D>(RigidbodyType2D::Dynamic);
    SceneObject& tip = scene.CreateObject("Tip", &bolt);
    tip.SetLocalPosition({0.3f, 0.1f, 0});
    tip.SetLocalScale({0.7f, 0.7f, 1});
    tip.AddBehaviour<CircleCollider2D>(0.5f);
    body.SetVelocity({6.1f, 0.37f});
    // The tip's radius is 0.5 * 0.7 = 0.35, so the overlap starts within 2.35 of the zone's
    // centre. The tip begins about 2.8 away and ends about 2.2 away on the far side, still inside;
    // the single contact is therefore one unbroken overlap.
    loop.RunFor(0.8);
    EXPECT_EQ(Recorder(zone).contacts.size(), 1u);
}

TEST_F(ContactTest, ASensorReportsTheOverlapAndLetsTheBodyPass) {
    SceneObject& runner = Ball("Runner", {0, 0}, RigidbodyType2D::Dynamic, "Red");
    SceneObject& zone = Ball("Zone", {2, 0}, RigidbodyType2D::Static, "Water");
    zone.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
    Body(runner).SetVelocity({10, 0});
    loop.RunFor(0.6);
    ASSERT_EQ(Recorder(runner).contacts.size(), 1u);
    EXPECT_TRUE(Recorder(runner).contacts[0].isTrigger);
    EXPECT_EQ(Recorder(runner).contacts[0].otherLayerName, "Water");
    EXPECT_NEAR(Recorder(runner).contacts[0].relativeVelocity.x, -10.0f, 1e-3f);
    // A solid contact would have slowed the runner; a sensor must leave its speed untouched.
    EXPECT_NEAR(Body(runner).Velocity().x, 10.0f, 1e-3f);
    EXPECT_GT(runner.Position().x, 4.0f);
}

TEST_F(ContactTest, AColliderOnAChildBelongsToTheAncestorBody) {
    SceneObject& soldier = scene.CreateObject("Soldier");
    soldier.SetLayer("Blue");
    soldier.AddBehaviour<Rigidbody2D>(RigidbodyType2D::Dynamic);
    // The body's object and the collider's child each get a recorder, since both are expected to
    // hear of the same contact.
    auto& bodyRecorder = soldier.AddBehaviour<ContactRecorder>();
    SceneObject& hitBox = soldier.CreateChild("HitBox");
    hitBox.SetLocalPosition({1, 0, 0});
    hitBox.AddBehaviour<BoxCollider2D>(Vec2{0.5f, 0.5f});
    auto& childRecorder = hitBox.AddBehaviour<ContactRecorder>();
    SceneObject& wall = Ball("Wall", {4, 0}, RigidbodyType2D::Static, "Red");

    EXPECT_EQ(hitBox.GetBehaviour<BoxCollider2D>()->AttachedRigidbody(), soldier.GetBehaviour<Rigidbody2D>());
    soldier.GetBehaviour<Rigidbody2D>()->SetVelocity({5, 0});
    loop.RunFor(1.0);

    ASSERT_EQ(childRecorder.contacts.size(), 1u);
    ASSERT_EQ(bodyRecorder.contacts.size(), 1u);
    EXPECT_EQ(childRecorder.contacts[0].other, &wall);
    ASSERT_EQ(Recorder(wall).contacts.size(), 1u);
    EXPECT_EQ(Recorder(wall).contacts[0].other, &soldier) << "the other side is the body's object";
    EXPECT_EQ(Recorder(wall).contacts[0].otherColliderObject, &hitBox);
    // The layer was set on the soldier alone, before the child was created, yet the wall must be
    // told "Blue" for a contact made by the child's collider.
    EXPECT_EQ(Recorder(wall).contacts[0].otherLayerName, "Blue");
    // The child's box (1 unit ahead of the body, half size 0.25) stopped at the wall's edge at 3.5.
    EXPECT_NEAR(soldier.Position().x, 3.5f - 0.25f - 1.0f, 0.05f);
}

TEST_F(ContactTest, DeactivatedCollidersTouchNothingUntilActiveAgain) {
    SceneObject& runner = Ball("Runner", {0, 0}, RigidbodyType2D::Dynamic, "Red");
    SceneObject& gate = scene.CreateObject("Gate");
    gate.SetPosition({2, 0, 0});
    SceneObject& gateCollider = gate.CreateChild("Collider");
    // The collider sits on a child, so the gate itself stays active and can be moved while its
    // collider is switched off.
    gateCollider.AddBehaviour<CircleCollider2D>(0.5f).SetIsTrigger(true);
    gateCollider.AddBehaviour<ContactRecorder>();

    gateCollider.SetActive(false);
    Body(runner).SetVelocity({10, 0});
    loop.RunFor(0.4);
    EXPECT_TRUE(Recorder(runner).contacts.empty());
    EXPECT_GT(runner.Position().x, 3.0f);

    // Back on, right on top of the runner: the overlap begins at the next step.
    gate.SetPosition({runner.Position().x, 0, 0});
    // Stops the runner, which would otherwise move on from the spot where the gate has just been
    // put.
    Body(runner).SetVelocity({0, 0});
    gateCollider.SetActive(true);
    loop.RunFrames(2);
    ASSERT_EQ(Recorder(runner).contacts.size(), 1u);
    EXPECT_EQ(Recorder(runner).contacts[0].otherColliderObject, &gateCollider);
}

// Deactivates the other side when it hears of the contact.
class DeactivateOther : public Behaviour {
public:
    // Runs during delivery, so the object is switched off while its own notification may still be
    // pending.
    void OnContactBegin2D(const Contact2D& contact) override {
        contact.otherColliderObject->SetActive(false);
    }
};

TEST_F(ContactTest, AHandlerThatDeactivatesTheOtherSideKeepsItFromHearing) {
    SceneObject& bomb = Ball("Bomb", {0, 0}, RigidbodyType2D::Dynamic, "Red");
    bomb.AddBehaviour<DeactivateOther>();
    SceneObject& soldier = Ball("Soldier", {2, 0}, RigidbodyType2D::Static, "Blue");
    Body(bomb).SetVelocity({10, 0});
    loop.RunFor(0.4);
    EXPECT_EQ(Recorder(bomb).contacts.size(), 1u);
    // This holds only if the bomb's side is told first and the soldier's activity is looked at
    // again before its turn. The bomb still has its one contact from the recorder that Ball gave
    // it.
    EXPECT_TRUE(Recorder(soldier).contacts.empty());
    EXPECT_FALSE(soldier.ActiveInHierarchy());
}

TEST_F(ContactTest, ScalingAnObjectRescalesItsCollider) {
    SceneObject& a = Ball("A", {0, 0}, RigidbodyType2D::Dynamic, "Red");
    SceneObject& b = Ball("B", {2, 0}, RigidbodyType2D::Static, "Blue");
    b.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
    loop.RunFrames(3);
    // The gap rules out a touch beforehand: A ends at 0.5 and B starts at 1.5.
    EXPECT_TRUE(Recorder(a).contacts.empty());

    b.SetLocalScale({4, 1, 1});  // radius 0.5 * 4 = 2 now reaches A
    loop.RunFrames(2);
    EXPECT_EQ(Recorder(a).contacts.size(), 1u);

    SceneObject& boxed = scene.CreateObject("Boxed");
    boxed.SetPosition({0, 3, 0});
    // Without a body the box is fixed in the world. Once stretched it also overlaps B's enlarged
    // circle, but two fixed colliders make no contact, so the one counted below is with A.
    boxed.AddBehaviour<BoxCollider2D>(Vec2{1, 1}).SetIsTrigger(true);
    boxed.AddBehaviour<ContactRecorder>();
    loop.RunFrames(2);
    EXPECT_TRUE(Recorder(boxed).contacts.empty());
    boxed.SetLocalScale({1, 5, 1});  // half height 2.5 reaches A's circle at y = 0.5
    loop.RunFrames(2);
    EXPECT_EQ(Recorder(boxed).contacts.size(), 1u);
}

TEST_F(ContactTest, ASleepingBodyMovedByCodeTouchesWhatItIsMovedInto) {
    SceneObject& wall = Ball("Wall", {0, 0}, RigidbodyType2D::Static, "Default", 1.0f);
    SceneObject& walker = Ball("Walker", {5, 0}, RigidbodyType2D::Dynamic, "Red", 0.2f);
    // Long enough at rest for Box2D to put the walker to sleep.
    for (int frame = 0; frame < 100; ++frame) loop.RunFrame(0.02);
    ASSERT_TRUE(Recorder(walker).contacts.empty());

    for (int frame = 0; frame < 10; ++frame) {
        // Moves in steps of 0.5 from 4.5 down to 0. The radii add up to 1.2, so the walker is
        // clear at 1.5 and touches at 1.0; the later moves go deeper and must not begin the
        // contact again.
        walker.SetPosition({5.0f - 0.5f * static_cast<float>(frame + 1), 0, 0});
        loop.RunFrame(0.02);
    }

    EXPECT_EQ(Recorder(walker).contacts.size(), 1u);
    EXPECT_EQ(Recorder(wall).contacts.size(), 1u);
}

}  // namespace
}  // namespace engine::test
