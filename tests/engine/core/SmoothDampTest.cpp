#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

// From rest, a critically damped spring closes the gap d as d·(1 + ωt)·e^(−ωt), ω = 2 / smoothTime.
TEST(SmoothDampTest, FollowsACriticallyDampedSpringAndComesToRestOnTheTarget) {
    const float smoothTime = 0.05f;
    const float dt = 1.0f / 600.0f;
    Vec3 position{0, 0, 0};
    const Vec3 target{10, -5, 0};
    Vec3 velocity{};
    float previousGap = Vec3::Distance(position, target);
    for (int step = 1; step <= 600; ++step) {
        position = SmoothDamp(position, target, velocity, smoothTime, dt);
        const float gap = Vec3::Distance(position, target);
        ASSERT_LE(gap, previousGap + 1e-6f) << "never moves away from the target (step " << step << ")";
        previousGap = gap;
        if (step == 30) {  // t = smoothTime: ωt = 2
            const float expected = Vec3::Distance({}, target) * 3.0f * std::exp(-2.0f);
            EXPECT_NEAR(gap, expected, expected * 0.02f);
            EXPECT_GT(position.x, 0.0f);
            EXPECT_LT(position.x, 10.0f) << "lags behind, has not jumped";
        }
    }
    EXPECT_NEAR(position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(position.y, -5.0f, 1e-3f);
    EXPECT_LT(velocity.Length(), 1e-2f);
}

TEST(SmoothDampTest, CarriesVelocityButDoesNotOvershootAStoppedTarget) {
    // Moving fast toward a target that is close: the next step would pass it, so it rests on it.
    Vec2 velocity{100, 0};
    const Vec2 result = SmoothDamp(Vec2{0, 0}, Vec2{1, 0}, velocity, 0.05f, 1.0f / 30.0f);
    EXPECT_EQ(result, (Vec2{1, 0}));
    EXPECT_EQ(velocity, (Vec2{0, 0}));

    // With the velocity carried over, a second step moves further than a fresh start would.
    Vec2 carried{};
    Vec2 at = SmoothDamp(Vec2{0, 0}, Vec2{10, 0}, carried, 0.1f, 0.02f);
    at = SmoothDamp(at, Vec2{10, 0}, carried, 0.1f, 0.02f);
    Vec2 fresh{};
    const Vec2 restarted = SmoothDamp(Vec2{0, 0}, Vec2{10, 0}, fresh, 0.1f, 0.02f);
    EXPECT_GT(at.x, 2.0f * restarted.x);
}

TEST(SmoothDampTest, DegenerateStepsAndLimits) {
    Vec3 velocity{1, 2, 3};
    EXPECT_EQ(SmoothDamp(Vec3{1, 1, 1}, Vec3{5, 5, 5}, velocity, 0.1f, 0.0f), (Vec3{1, 1, 1}));
    EXPECT_EQ(velocity, (Vec3{1, 2, 3})) << "a zero frame time changes nothing";

    Vec3 still{};
    const Vec3 instant = SmoothDamp(Vec3{}, Vec3{2, 0, 0}, still, 0.0f, 0.02f);
    EXPECT_TRUE(std::isfinite(instant.x) && std::isfinite(still.x)) << "a zero smoothing time is clamped";
    EXPECT_NEAR(instant.x, 2.0f, 1e-3f);

    Vec3 capped{};
    const Vec3 slow = SmoothDamp(Vec3{}, Vec3{100, 0, 0}, capped, 0.1f, 0.1f, 10.0f);
    EXPECT_LE(slow.x, 1.0f + 1e-4f) << "10 units per second for 0.1 s";

    float scalarVelocity = 0.0f;
    Vec2 planarVelocity{};
    const float scalar = SmoothDamp(0.0f, 3.0f, scalarVelocity, 0.2f, 0.05f);
    const Vec2 planar = SmoothDamp(Vec2{}, Vec2{3, 0}, planarVelocity, 0.2f, 0.05f);
    EXPECT_FLOAT_EQ(scalar, planar.x);
    EXPECT_FLOAT_EQ(scalarVelocity, planarVelocity.x);
}

}  // namespace
}  // namespace engine
