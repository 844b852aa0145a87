/*
 * Pins down what counts as one touch when colliders change while they overlap. The tests bring a
 * shell or bolt into contact, alter its scale, layer, offset or body, and compare the number of
 * recorded begins with the number of real separations. Changes are made between frames, and each
 * frame lasts one fixed step, so a wrongly repeated begin would add to the count frame by frame.
 * The last test marks the boundary: taking a collider out of the world does end its touch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsTestScene.h"

namespace engine::test {
namespace {

// A touch is one begin for as long as two colliders stay in touch, whatever happens to their
// native shapes meanwhile; only separating and touching again begins a new one.
using TouchTest = PhysicsScene;

constexpr double kOneStep = 0.02;  // one fixed step per frame

TEST_F(TouchTest, ChangesToAnOverlappingColliderKeepItsTouchUntilItSeparates) {
    struct Case {
        const char* name;
        // Applied to the shell before every frame while it overlaps the zone.
        std::function<void(SceneObject& shell, int frame)> change;
    };
    const Case cases[] = {
        {"rescaled every frame",
         [](SceneObject& shell, int frame) {
             // The scale runs from 1 to 1.3 and falls back every seventh frame, so the radius goes
             // from 0.2 to at most 0.26. At 0.5 from the centre, the shell stays well inside the
             // zone's radius of 1.
             const float s = 1.0f + 0.05f * static_cast<float>(frame % 7);
             shell.SetLocalScale({s, s, 1});
         }},
        {"moved to another layer that still collides",
         [](SceneObject& shell, int frame) { shell.SetLayer(frame % 2 == 0 ? "Red" : "Blue"); }},
        {"the other body's type changed",
         [](SceneObject& shell, int frame) {
             // Finds the zone through the shell's first recorded contact, so this change may run
             // only after a contact has been recorded.
             SceneObject& zone = *Recorder(shell).contacts.front().other;
             if (frame == 3) Body(zone).SetBodyType(RigidbodyType2D::Kinematic);
             // Back to static, so the second round starts from the same type as the first.
             if (frame == 9) Body(zone).SetBodyType(RigidbodyType2D::Static);
         }},
        {"offset nudged",
         [](SceneObject& shell, int frame) {
             shell.GetBehaviour<CircleCollider2D>()->SetOffset({0.01f * static_cast<float>(frame % 3), 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& zone = Ball("Zone", {0, 0}, RigidbodyType2D::Static, "Water", 1.0f);
        zone.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
        SceneObject& shell = Ball("Shell", {0.5f, 0}, RigidbodyType2D::Dynamic, "Red", 0.2f);

        loop.RunFrame(kOneStep);
        // Must stop the test on failure, because one of the changes reads the first recorded
        // contact without checking that there is one.
        ASSERT_EQ(Recorder(shell).contacts.size(), 1u);
        for (int frame = 0; frame < 20; ++frame) {
            c.change(shell, frame);
            loop.RunFrame(kOneStep);
        }
        EXPECT_EQ(Recorder(zone).contacts.size(), 1u);
        EXPECT_EQ(Recorder(shell).contacts.size(), 1u);

        // Away and back: a new touch.
        shell.SetPosition({5, 0, 0});
        // No change is applied while the shell is away; these frames let the world see the
        // separation before the shell returns.
        for (int frame = 0; frame < 3; ++frame) loop.RunFrame(kOneStep);
        EXPECT_EQ(Recorder(shell).contacts.size(), 1u);
        shell.SetPosition({0.5f, 0, 0});
        // Twelve frames are enough to pass frames 3 and 9, where the body type changes.
        for (int frame = 0; frame < 12; ++frame) {
            c.change(shell, frame);
            loop.RunFrame(kOneStep);
        }
        EXPECT_EQ(Recorder(zone).contacts.size(), 2u);
        ASSERT_EQ(Recorder(shell).contacts.size(), 2u);
        EXPECT_EQ(Recorder(shell).contacts[1].other, &zone);

        scene.Destroy(zone);
        scene.Destroy(shell);
        loop.RunFrames(1);
    }
}

TEST_F(TouchTest, ShrinkingOutOfAnOverlapSeparatesAndGrowingBackTouchesAgain) {
    SceneObject& zone = Ball("Zone", {0, 0}, RigidbodyType2D::Static, "Water", 0.5f);
    zone.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
    // At 1.2 with radius 1 the shell reaches in to 0.2, inside the zone's 0.5.
    SceneObject& shell = Ball("Shell", {1.2f, 0}, RigidbodyType2D::Dynamic, "Red", 1.0f);
    for (int frame = 0; frame < 2; ++frame) loop.RunFrame(kOneStep);
    ASSERT_EQ(Recorder(zone).contacts.size(), 1u);

    shell.SetLocalScale({0.5f, 0.5f, 1});  // radius 0.5 ends at 0.7, clear of the zone's 0.5
    // These steps let the separation register, so that growing back counts as a new touch.
    for (int frame = 0; frame < 2; ++frame) loop.RunFrame(kOneStep);
    shell.SetLocalScale({1, 1, 1});
    for (int frame = 0; frame < 2; ++frame) loop.RunFrame(kOneStep);
    EXPECT_EQ(Recorder(zone).contacts.size(), 2u);
}

TEST_F(TouchTest, ACollisionFiresOnceWhileAProjectilePressedOnAWallKeepsGrowing) {
    SceneObject& wall = Ball("Wall", {2, 0}, RigidbodyType2D::Static, "Blue");
    SceneObject& bolt = Ball("Bolt", {1.0f, 0}, RigidbodyType2D::Dynamic, "Red", 0.25f);
    // The gap to the wall is 1.5 - 1.25 = 0.25, closed in about 0.05 s; nearly all of the 40
    // frames are spent in contact.
    Body(bolt).SetVelocity({5, 0});
    for (int frame = 0; frame < 40; ++frame) {
        const float s = 1.0f + 0.01f * static_cast<float>(frame);  // a shell rising towards the camera
        bolt.SetLocalScale({s, s, 1});
        // Added anew in each frame, because a force acts for one step only.
        Body(bolt).AddForce({20, 0});  // keeps it pressed against the wall
        loop.RunFrame(kOneStep);
    }
    EXPECT_EQ(Recorder(wall).contacts.size(), 1u);
    EXPECT_EQ(Recorder(bolt).contacts.size(), 1u);
    // The radius ends near 0.35, which puts the resting centre at about 1.15.
    EXPECT_LT(bolt.Position().x, 1.3f) << "the wall still stops it";
}

TEST_F(TouchTest, AColliderSwitchedOffAndOnWhileOverlappingTouchesAgain) {
    SceneObject& zone = Ball("Zone", {0, 0}, RigidbodyType2D::Static, "Water", 1.0f);
    zone.GetBehaviour<CircleCollider2D>()->SetIsTrigger(true);
    SceneObject& shell = Ball("Shell", {0.5f, 0}, RigidbodyType2D::Dynamic, "Red", 0.2f);
    loop.RunFrame(kOneStep);
    auto& collider = *shell.GetBehaviour<CircleCollider2D>();
    collider.SetEnabled(false);
    // No step runs between the two calls, yet this counts as a new touch, unlike the changes of
    // shape, layer or type above, which keep the old one.
    collider.SetEnabled(true);  // within the same frame
    loop.RunFrame(kOneStep);
    EXPECT_EQ(Recorder(zone).contacts.size(), 2u) << "a collider out of the world touches nothing";
}

}  // namespace
}  // namespace engine::test
