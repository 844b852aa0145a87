#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine::test
