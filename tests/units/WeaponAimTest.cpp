// The slingshot aim computed from the weapon's and the pointer's positions.
#include <gtest/gtest.h>

#include "units/weapons/WeaponAim.h"

namespace game {
namespace {

// Blue aims from the pointer back through the weapon, red from the weapon towards the pointer.
// Size is the pull length held between 1 and 5, and offset is the aim direction scaled by it.
TEST(WeaponAimTest, PullGivesAngleLengthWithinRangeAndTheOppositeDirectionForBlue) {
    struct Case {
        const char* what;
        ETeamSide side;
        engine::Vec3 weapon;
        engine::Vec2 pointer;
        float angle;
        float size;
        engine::Vec2 offset;
    };
    // For the down-left pull, weapon minus pointer is (2, 2), giving 45 degrees and length 2.83.
    // In the off-plane row the difference is (0, 3, 4), of length 5: size stays the in-plane 3,
    // while the offset's y is 3 * 3/5 = 1.8.
    const Case cases[] = {
        {"blue, pulled straight down by 3", ETeamSide::Down, {0, 0, 0}, {0, -3}, 90, 3, {0, 3}},
        {"blue, pulled beyond the range", ETeamSide::Down, {0, 0, 0}, {0, -8}, 90, 5, {0, 5}},
        {"blue, pulled down-left aims up-right",
         ETeamSide::Down,
         {1, 1, 0},
         {-1, -1},
         45,
         2.8284271f,
         {2, 2}},
        {"blue, pointer level with it counts as a pull of 1",
         ETeamSide::Down,
         {0, 0, 0},
         {3, 0},
         180,
         1,
         {-1, 0}},
        {"blue, a short pull is raised to the minimum",
         ETeamSide::Down,
         {0, 0, 0},
         {0, -0.5f},
         90,
         1,
         {0, 1}},
        {"red, aims towards the pointer above it", ETeamSide::Up, {0, 5, 0}, {3, 8}, 45, 4.2426407f, {3, 3}},
        {"red, pointer level with it", ETeamSide::Up, {0, 5, 0}, {-2, 5}, 180, 1, {-1, 0}},
        {"blue off the plane: normalised in 3D", ETeamSide::Down, {0, 0, 4}, {0, -3}, 90, 3, {0, 1.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto aim = ComputeWeaponAim(c.side, c.weapon, c.pointer, 1.0f, 5.0f);
        ASSERT_TRUE(aim.has_value());
        EXPECT_NEAR(aim->angle, c.angle, 1e-3f);
        EXPECT_NEAR(aim->size, c.size, 1e-4f);
        EXPECT_NEAR(aim->offset.x, c.offset.x, 1e-4f);
        EXPECT_NEAR(aim->offset.y, c.offset.y, 1e-4f);
    }
}

// A hundredth of a unit on the wrong side is enough to refuse the aim, whereas a level pointer is
// still accepted, as the table above shows.
TEST(WeaponAimTest, PullingToTheWrongSideGivesNoAim) {
    EXPECT_FALSE(ComputeWeaponAim(ETeamSide::Down, {0, 0, 0}, {0, 0.01f}, 1, 5)) << "blue, pointer above";
    EXPECT_FALSE(ComputeWeaponAim(ETeamSide::Up, {0, 5, 0}, {0, 4.99f}, 1, 5)) << "red, pointer below";
}

// The difference has no length here, so plain normalising would divide by zero.
TEST(WeaponAimTest, PointerOnTheWeaponGivesAZeroVectorNotANan) {
    const auto aim = ComputeWeaponAim(ETeamSide::Down, {2, 2, 0}, {2, 2}, 1, 5);
    ASSERT_TRUE(aim);
    EXPECT_FLOAT_EQ(aim->angle, 180.0f);
    EXPECT_EQ(aim->offset, (engine::Vec2{0, 0}));
}

}  // namespace
}  // namespace game
