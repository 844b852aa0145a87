/*
 * Checks how formations walk the strokes published by the path tool. A test sets the blue and red
 * point lists, spawns the formations, starts the level and compares positions after a given time.
 * A path is shifted so that its first point falls on the formation's spawn, which is why expected
 * positions go through Shifted. With the bot drawing, red ignores the level start and waits for
 * the path tool's event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/di/SignalBus.h"
#include "input/DrawPath.h"
#include "tests/units/troops/TroopsScene.h"
#include "units/troops/TroopTemplates.h"
#include "vocabulary/Signals.h"

namespace troops_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::ETeamSide;

constexpr float kTolerance = 1e-3f;

// Compares x and y only. It takes any scene object, so it serves for formation roots and single
// soldiers alike.
void ExpectAt(const engine::SceneObject& object, Vec2 expected) {
    const Vec3 at = object.Position();
    EXPECT_NEAR(at.x, expected.x, kTolerance);
    EXPECT_NEAR(at.y, expected.y, kTolerance);
}

// A stroke from the bottom left to the top right, as the path tool publishes it.
const std::vector<Vec2> kStroke{{-2.0f, -3.0f}, {-2.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 3.0f}};

// Takes a copy, so the caller's stroke is untouched. The braces pick the iterator-range
// constructor, since reverse iterators cannot be read as a list of points.
std::vector<Vec2> Reversed(std::vector<Vec2> points) { return {points.rbegin(), points.rend()}; }

// Publishes both paths before the level starts, red's being the same stroke from its far end. Blue
// thus heads up and to the right while red heads down and to the left.
struct WalkFixture {
    explicit WalkFixture(TroopSettings settings = {}) : scene(settings) {
        scene.Load();
        scene.Path().SetPathPointsBlue(kStroke);
        scene.Path().SetPathPointsRed(Reversed(kStroke));
        scene.SpawnFormations();
        scene.RunFrames(1);
    }

    engine::SceneObject& Root(ETeamSide side) { return scene.Formation(side)->Owner(); }
    Vec2 Spawn(ETeamSide side) {
        const Vec3 p = side == ETeamSide::Down ? scene.blueSpawn : scene.redSpawn;
        return {p.x, p.y};
    }
    // Where a formation that started at its spawn stands on reaching `point` of its path.
    Vec2 Shifted(ETeamSide side, const std::vector<Vec2>& path, Vec2 point) {
        // For blue, spawn {0, -4} and path start {-2, -3} give a shift of {2, -1}, so the stroke's
        // end {1, 3} becomes {3, 2}. The path must have at least one point.
        const Vec2 spawn = Spawn(side);
        return {point.x + spawn.x - path.front().x, point.y + spawn.y - path.front().y};
    }

    TroopsScene scene;
};

TEST(TroopWalk, BlueWalksTheStrokeAndRedWalksItBackwardsInTheConfiguredTime) {
    WalkFixture f(TroopSettings{6.0f});
    // A whole second passes before the level starts, to show that a spawned formation with a path
    // still waits.
    f.scene.RunSeconds(1.0);
    ExpectAt(f.Root(ETeamSide::Down), f.Spawn(ETeamSide::Down));
    ExpectAt(f.Root(ETeamSide::Up), f.Spawn(ETeamSide::Up));

    f.scene.StartLevel();
    f.scene.RunSeconds(3.0);
    EXPECT_TRUE(f.scene.Formation(ETeamSide::Down)->IsWalking()) << "still walking half-way through";
    // Deliberately loose: it shows that the formation has moved, without fixing how its speed is
    // spread over the path.
    EXPECT_GT(Vec2::Distance(f.Root(ETeamSide::Down).Position().XY(), f.Spawn(ETeamSide::Down)), 1.0f);

    // Brings the total to 6.02 s, just past the configured 6, so that rounding to whole frames
    // cannot leave the walk unfinished.
    f.scene.RunSeconds(3.02);
    const auto reversed = Reversed(kStroke);
    EXPECT_FALSE(f.scene.Formation(ETeamSide::Down)->IsWalking());
    ExpectAt(f.Root(ETeamSide::Down), f.Shifted(ETeamSide::Down, kStroke, kStroke.back()));
    ExpectAt(f.Root(ETeamSide::Up), f.Shifted(ETeamSide::Up, reversed, reversed.back()));
    // PathPoints returns the points as published; the shift to the spawn does not show up in them.
    EXPECT_EQ(f.scene.Formation(ETeamSide::Up)->PathPoints(), reversed);
    // The soldiers walk with their formation, keeping their places in it.
    const auto blue = f.scene.Soldiers(ETeamSide::Down);
    ASSERT_EQ(blue.size(), 2u);
    // The root ends at {3, 2} and the first offset is {-0.6, 0}, so this soldier should stand at
    // {2.4, 2}.
    ExpectAt(blue[0]->Owner(), f.Shifted(ETeamSide::Down, kStroke, kStroke.back()) + f.scene.blueOffsets[0]);
}

// The path is shifted to start where each formation stands: a stroke along the field's edge would
// take the soldiers off it. On a field the walk keeps every soldier on it, in formation.
TEST(TroopWalk, AStrokeAlongTheEdgeKeepsTheWholeFormationOnTheField) {
    const game::FieldRect field{{-4.3f, -6.7f}, {4.3f, 6.7f}};
    const float radius = game::SoldierLook{}.radius;
    // Shifted to blue's spawn, this becomes {0, -4}, {8, -4}, {8, 2}, well past the right edge at
    // 4.3. Red's reversed path becomes {0, 4}, {0, -2}, {-8, -2}, past the left edge.
    const std::vector<Vec2> edge{{-4.0f, -3.0f}, {4.0f, -3.0f}, {4.0f, 3.0f}};
    TroopsScene scene(TroopSettings{3.0f});
    scene.field = field;
    scene.Load();
    scene.Path().SetPathPointsBlue(edge);
    scene.Path().SetPathPointsRed(Reversed(edge));
    scene.SpawnFormations();
    scene.RunFrames(1);
    scene.StartLevel();
    // Has to outlast the 3-second walk, because the end positions are checked right after the
    // loop; change the two together. The asserts inside stop at the first bad frame.
    for (int frame = 0; frame < 200; ++frame) {
        scene.RunFrames(1);
        for (const ETeamSide side : {ETeamSide::Down, ETeamSide::Up}) {
            const auto soldiers = scene.Soldiers(side);
            ASSERT_EQ(soldiers.size(), 2u);
            for (const auto* soldier : soldiers) {
                const Vec2 at = soldier->Owner().Position().XY();
                ASSERT_TRUE(field.Holds(at, radius - kTolerance))
                    << "frame " << frame << ": " << at.x << ", " << at.y;
            }
            // The offsets are -0.6 and 0.6, hence 1.2 apart. Holding back each soldier on its own
            // would squeeze the pair together at the edge, so the formation must be limited as a
            // whole.
            const Vec2 apart = soldiers[1]->Owner().Position().XY() - soldiers[0]->Owner().Position().XY();
            ASSERT_NEAR(apart.x, 1.2f, kTolerance) << "in formation";
            ASSERT_NEAR(apart.y, 0.0f, kTolerance);
        }
    }
    // Blue went right as far as its right-hand soldier allows, then up; red went down, then left.
    ExpectAt(scene.Formation(ETeamSide::Down)->Owner(), {4.3f - radius - 0.6f, 2.0f});
    ExpectAt(scene.Formation(ETeamSide::Up)->Owner(), {-4.3f + radius + 0.6f, -2.0f});
}

TEST(TroopWalk, TheWalkKeepsItsOwnCopyOfThePath) {
    WalkFixture f;
    f.scene.StartLevel();
    // Blue's list is replaced and red's is emptied in place, both after the start. Blue must still
    // finish the original stroke.
    f.scene.Path().SetPathPointsBlue({{9.0f, 9.0f}});
    f.scene.Path().PathPointsRed().clear();
    f.scene.RunSeconds(4.02);
    EXPECT_EQ(f.scene.Formation(ETeamSide::Down)->PathPoints(), kStroke);
    ExpectAt(f.Root(ETeamSide::Down), f.Shifted(ETeamSide::Down, kStroke, kStroke.back()));
}

TEST(TroopWalk, NoWalkOutsideTheBattle) {
    WalkFixture f;
    auto* blue = f.scene.Formation(ETeamSide::Down);
    // The handler itself checks the status: before GameWorld switched, nothing moves.
    blue->OnLevelStartedSignal({});
    f.scene.RunSeconds(1.0);
    EXPECT_FALSE(blue->IsWalking());
    ExpectAt(blue->Owner(), f.Spawn(ETeamSide::Down));
}

TEST(TroopWalk, AFormationSpawnedInTheFormationPhaseHearsTheStartAfterTheWorld) {
    WalkFixture f;
    auto* blue = f.scene.Formation(ETeamSide::Down);
    // Starts at a value the check below rejects, so the test also fails if the probe never runs.
    game::GameWorld::ELevelStatus seen = game::GameWorld::ELevelStatus::Initial;
    // Subscribed after the troops, as any later listener is: it sees what the troops saw.
    auto probe = f.scene.Bus().Connect<game::LevelStartedSignal>(
        [&](const game::LevelStartedSignal&) { seen = f.scene.Status(); });
    f.scene.StartLevel();
    EXPECT_EQ(seen, game::GameWorld::ELevelStatus::LevelStarted);
    EXPECT_TRUE(blue->IsWalking());
    EXPECT_TRUE(f.scene.Formation(ETeamSide::Up)->IsWalking());
}

TEST(TroopWalk, ShortPathsLeaveTheFormationWhereItStands) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;
    };
    // Neither list gives a direction to walk in. The single point {3, 3} must not pull the
    // formation towards it either.
    for (const auto& c : {Case{"no points", {}}, Case{"one point", {{3.0f, 3.0f}}}}) {
        SCOPED_TRACE(c.name);
        TroopsScene scene;
        scene.Load();
        scene.Path().SetPathPointsBlue(c.path);
        scene.SpawnFormations();
        scene.RunFrames(1);
        scene.StartLevel();
        scene.RunSeconds(4.5);
        ExpectAt(scene.Formation(ETeamSide::Down)->Owner(), {scene.blueSpawn.x, scene.blueSpawn.y});
    }
}

TEST(TroopWalk, WithTheBotDrawingRedWaitsForAStrokeAndWalksItInDrawnOrder) {
    WalkFixture f(TroopSettings{4.0f, true});
    f.scene.StartLevel();
    f.scene.RunSeconds(1.0);
    EXPECT_TRUE(f.scene.Formation(ETeamSide::Down)->IsWalking());
    // The fixture did publish a path for red, so standing still shows that the level start alone
    // does not set red off in this mode.
    EXPECT_FALSE(f.scene.Formation(ETeamSide::Up)->IsWalking());
    ExpectAt(f.Root(ETeamSide::Up), f.Spawn(ETeamSide::Up));

    // A stroke during the battle: the tool publishes it reversed for red and raises its event.
    const std::vector<Vec2> stroke{{2.0f, 5.0f}, {2.0f, 1.0f}, {-1.0f, 1.0f}};
    f.scene.Path().SetPathPointsBlue(stroke);
    // Red's list arrives as {-1, 1}, {2, 1}, {2, 5}. The event makes red's formation turn it back
    // into drawn order, so the walk starts from {2, 5} and, shifted by {-2, -1} to the spawn, ends
    // at {-3, 0}.
    f.scene.Path().SetPathPointsRed(Reversed(stroke));
    f.scene.Path().EventOnClick().Invoke();
    EXPECT_EQ(f.scene.Formation(ETeamSide::Up)->PathPoints(), stroke);
    EXPECT_EQ(f.scene.Path().PathPointsRed(), stroke) << "the shared red list is flipped in place";

    f.scene.RunSeconds(4.02);
    ExpectAt(f.Root(ETeamSide::Up), f.Shifted(ETeamSide::Up, stroke, stroke.back()));
}

TEST(TroopWalk, ADestroyedFormationListensNoMore) {
    WalkFixture f(TroopSettings{4.0f, true});
    auto& bus = f.scene.Bus();
    // Counted while both formations exist, so the expected drop of two stands for one subscription
    // each.
    const auto listeners = bus.SubscriberCount<game::LevelStartedSignal>();
    f.scene.StartLevel();
    // With the bot drawing, only one listener waits for the stroke. Asserting it first keeps the
    // later zero from passing without meaning.
    ASSERT_EQ(f.scene.Path().EventOnClick().ListenerCount(), 1u);

    f.scene.Scene().Destroy(f.Root(ETeamSide::Up));
    f.scene.Scene().Destroy(f.Root(ETeamSide::Down));
    f.scene.RunFrames(1);
    EXPECT_EQ(bus.SubscriberCount<game::LevelStartedSignal>(), listeners - 2);
    EXPECT_EQ(f.scene.Path().EventOnClick().ListenerCount(), 0u);
    // Raised with both formations gone: a leftover subscription would call into a destroyed object
    // here.
    f.scene.Path().EventOnClick().Invoke();
}

}  // namespace
}  // namespace troops_test
