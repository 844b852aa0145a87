#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestScene.h"

namespace engine::test {
namespace {

// Soldiers carried by a moving parent (a formation on its path) reach their places in the step by
// velocity, with the same touches as bodies placed there; large moves still place them at once.
using MarchingTest = PhysicsScene;

constexpr double kOneStep = 0.02;

TEST_F(MarchingTest, ACarriedBodyFollowsItsParentAndTouchesWhatItWalksInto) {
    for (const bool drive : {true, false}) {
        SCOPED_TRACE(drive ? "driven by velocity" : "placed before each step");
        world.SetDriveMovedBodies(drive);
        SceneObject& troop = scene.CreateObject("Troop");
        SceneObject& soldier = troop.CreateChild("Soldier");
        soldier.SetLayer("Red");
        soldier.AddBehaviour<Rigidbody2D>(RigidbodyType2D::Dynamic).SetLinearDrag(2.0f);
        soldier.AddBehaviour<CircleCollider2D>(0.25f);
        soldier.AddBehaviour<ContactRecorder>();
        SceneObject& wall = Ball("Wall", {3.0f, 0.0f}, RigidbodyType2D::Static, "Blue", 0.5f);

        // One unit a second, towards the wall: the touch comes when the two circles meet.
        int touchedAtFrame = -1;
        for (int frame = 1; frame <= 150 && touchedAtFrame < 0; ++frame) {
            troop.SetPosition({static_cast<float>(frame) * 0.02f, 0.0f, 0.0f});
            loop.RunFrame(kOneStep);
            if (!Recorder(soldier).contacts.empty()) touchedAtFrame = frame;
            if (touchedAtFrame < 0) {
                EXPECT_NEAR(soldier.Position().x, troop.Position().x, 1e-4f) << "frame " << frame;
                // The velocity that carried it is taken off again: it is only where the troop put it.
                EXPECT_NEAR(Body(soldier).Velocity().x, 0.0f, 1e-4f) << "frame " << frame;
            }
        }
        EXPECT_NEAR(touchedAtFrame, 113, 1) << "the circles meet at 2.25";
        ASSERT_EQ(Recorder(wall).contacts.size(), 1u);
        EXPECT_EQ(Recorder(wall).contacts.front().other, &soldier);

        // A jump is a jump: no sweep through what lies between.
        troop.SetPosition({-10.0f, 0.0f, 0.0f});
        loop.RunFrame(kOneStep);
        EXPECT_LT(soldier.Position().x, -7.0f);
        scene.Destroy(troop);
        scene.Destroy(wall);
        loop.RunFrame(kOneStep);
    }
}

// A block of soldiers made together and carried in lock-step: Box2D refits a body's broad-phase box
// when the body has left it, and boxes made alike would all be left, refitted and paired again on
// the same step. Each box is made off its shape by its own amount, so the refits come spread out.
// (Box2D refits a box centred across the way the body moves, so after a turn the boxes are all
// left sideways at once, once; this is the straight march between the turns of a path.)
TEST_F(MarchingTest, ABlockCarriedInLockStepRefitsItsBoxesSpreadOverTheSteps) {
    world.SetLayerCollision("Red", "Red", false);
    SceneObject& troop = scene.CreateObject("Troop");
    constexpr int kSide = 12;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            SceneObject& soldier = troop.CreateChild("Soldier");
            soldier.SetLocalPosition(
                {0.3f * static_cast<float>(column), 0.3f * static_cast<float>(row), 0.0f});
            soldier.SetLayer("Red");
            soldier.AddBehaviour<Rigidbody2D>(RigidbodyType2D::Dynamic).SetLinearDrag(3.0f);
            soldier.AddBehaviour<CircleCollider2D>(0.22f);
        }
    }
    loop.RunFrame(kOneStep);
    world.CountBoxRefits();

    // Up the field at 0.3 units a second.
    int most = 0;
    int total = 0;
    Vec3 at{};
    for (int frame = 1; frame <= 300; ++frame) {
        at = at + Vec3{0.0f, 0.006f, 0.0f};
        troop.SetPosition(at);
        loop.RunFrame(kOneStep);
        const int refits = world.CountBoxRefits();
        most = std::max(most, refits);
        total += refits;
    }
    constexpr int kSoldiers = kSide * kSide;
    EXPECT_GE(total, 4 * kSoldiers) << "every box is refitted again and again on such a walk";
    EXPECT_LE(most, kSoldiers / 4) << "no step refits the block's boxes all at once";
    EXPECT_NEAR(troop.Children().front()->Position().y, at.y, 1e-3f) << "the soldiers kept up";
}

}  // namespace
}  // namespace engine::test
