/*
 * Starts tweens on scene objects, moves time on in chosen steps and compares the position or scale
 * reached with a value worked out by hand. Most steps call Update on the manager directly, so the
 * elapsed time is known exactly; the attached case lets a FrameLoop supply it instead. Completion
 * callbacks count or record their calls, which shows both that a callback ran and that it ran
 * once. The last test stands outside the fixture because it has to create and destroy managers in
 * an order of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VecExpect.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    Scene scene;
    TweenManager tweens;
    // Initialised from scene, so it has to stay declared after it.
    SceneObject& object = scene.CreateObject("Walker");
};

TEST_F(TweenTest, MoveAlongWalksThePathAtAnEvenPaceAndArrivesExactly) {
    // From (0,0) to (3,0) to (3,1): 4 units in all.
    int completed = 0;
    tweens.MoveAlong(object, {{3, 0, 0}, {3, 1, 0}}, 2.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    tweens.Update(0.5f);  // a quarter: 1 unit along the first segment
    ExpectNear(object.Position(), {1, 0, 0});
    tweens.Update(1.25f);  // seven eighths: 3.5 units, half way up the second segment
    ExpectNear(object.Position(), {3, 0.5f, 0});
    EXPECT_EQ(completed, 0);
    // The total is now 2.05 s of a 2 s tween, so the overshoot has to be cut off at the last
    // waypoint.
    tweens.Update(0.3f);
    ExpectNear(object.Position(), {3, 1, 0});
    EXPECT_EQ(completed, 1);
    tweens.Update(1.0f);
    EXPECT_EQ(completed, 1) << "a finished tween is gone";
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, TheDefaultEaseStartsFastAndEndsOnTheTarget) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.SetPosition({10, 0, 0});
    object.SetParent(&parent, false);
    // The parent stands at x = 10, which tells the spaces apart: local (0, 4, 0) is (10, 4, 0) in
    // the world.
    tweens.MoveTo(object, {0, 4, 0}, 1.0f, TweenSpace::Local);
    tweens.Update(0.5f);
    // Out-quad at t = 0.5 gives 1 - 0.5 * 0.5 = 0.75, so y is 3.
    EXPECT_NEAR(object.LocalPosition().y, 4.0f * 0.75f, 1e-4f)
        << "out-quad is three quarters there at half time";
    tweens.Update(0.6f);
    ExpectNear(object.LocalPosition(), {0, 4, 0});
    ExpectNear(object.Position(), {10, 4, 0});
}

TEST_F(TweenTest, ScaleToAndZeroDurationsLandAtOnce) {
    object.SetLocalScale({1, 1, 1});
    tweens.ScaleTo(object, {1.25f, 1.25f, 1}, 0.0f);
    // No time passes here, yet a tween of zero length has to reach its target.
    tweens.Update(0.0f);
    ExpectNear(object.LocalScale(), {1.25f, 1.25f, 1});
    tweens.ScaleTo(object, {2, 3, 1}, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.5f);
    // Half way from the scale the first tween left: 1.25 to 2 gives 1.625, and 1.25 to 3 gives
    // 2.125.
    ExpectNear(object.LocalScale(), {1.625f, 2.125f, 1});
    EXPECT_FALSE(tweens.MoveAlong(object, {}, 1.0f).IsActive()) << "no waypoints, no tween";
}

TEST_F(TweenTest, ATweenDiesWithItsObjectWithoutCompleting) {
    Time time(Time::Mode::Virtual);
    FrameLoop loop(scene, time);
    bool completed = false;
    Tween walk = tweens.MoveTo(object, {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    tweens.Update(0.2f);
    scene.Destroy(object);
    loop.RunFrames(1);  // the sweep at the end of the frame removes it
    EXPECT_FALSE(walk.IsActive());
    // More than the 0.8 s the tween had left, so a surviving tween would complete here and set the
    // flag.
    tweens.Update(2.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEndAndCallbacksMayChainTweens) {
    Tween first = tweens.MoveTo(object, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.5f);
    first.Kill();
    tweens.Update(1.0f);
    ExpectNear(object.Position(), {2, 0, 0});

    std::vector<std::string> order;
    Tween second = tweens.MoveTo(object, {0, 0, 0}, 1.0f).OnComplete([&] {
        order.push_back("back");
        tweens.MoveTo(object, {0, 9, 0}, 0.5f).OnComplete([&] { order.push_back("up"); });
    });
    // Passing true jumps to the target and runs OnComplete before returning. That callback adds a
    // tween to the same manager, so the next Update(0.5f) is enough to finish the chained move.
    second.Kill(true);
    ExpectNear(object.Position(), {0, 0, 0});
    tweens.Update(0.5f);
    ExpectNear(object.Position(), {0, 9, 0});
    EXPECT_EQ(order, (std::vector<std::string>{"back", "up"}));
}

TEST_F(TweenTest, AnAttachedManagerFollowsTheLoopsFrameTime) {
    Time time(Time::Mode::Virtual);
    FrameLoop loop(scene, time);
    tweens.AttachTo(loop);
    bool arrived = false;
    tweens.MoveTo(object, {0, -3, 0}, 0.5f).OnComplete([&] { arrived = true; });
    // The checks at 0.45 s and 0.55 s lie on either side of the 0.5 s duration, so neither depends
    // on the exact frame in which the tween ends.
    loop.RunFor(0.45);
    EXPECT_FALSE(arrived);
    loop.RunFor(0.1);
    EXPECT_TRUE(arrived);
    ExpectNear(object.Position(), {0, -3, 0});
}

TEST(TweenManagerCurrentTest, ManagersDestroyedOutOfOrderNeverStayCurrent) {
    auto first = std::make_unique<TweenManager>();
    first->MakeCurrent();
    auto second = std::make_unique<TweenManager>();
    second->MakeCurrent();
    // Kept for comparing addresses and not dereferenced after the reset.
    const TweenManager* gone = first.get();
    Scene owners;
    Tween orphan = first->MoveTo(owners.CreateObject("Orphan"), {1, 0, 0}, 1.0f);
    first.reset();
    EXPECT_FALSE(orphan.IsActive()) << "no manager is left to run it";
    orphan.Kill(true);  // and killing it through the handle is still safe
    EXPECT_EQ(&TweenManager::Current(), second.get());
    second.reset();
    EXPECT_NE(&TweenManager::Current(), gone) << "falls back to the default, not a destroyed manager";

    Scene scene;
    SceneObject& object = scene.CreateObject("Walker");
    // No manager is named here; updating Current() moves the object, so both calls must reach the
    // same one.
    Tween tween = Tweens::MoveTo(object, {1, 0, 0}, 1.0f);
    TweenManager::Current().Update(1.0f);
    EXPECT_EQ(object.Position(), (Vec3{1, 0, 0}));
}

}  // namespace
}  // namespace engine
