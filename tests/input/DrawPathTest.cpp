#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/di/SignalBus.h"
#include "tests/input/InputScene.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;
using testing::ExpectPoints;

class DrawPathTest : public testing::InputScene {
protected:
    void SetUp() override { Build(); }

    std::vector<Vec2> LinePoints() {
        std::vector<Vec2> points;
        for (const Vec3& p : Line().Positions()) points.push_back(p.XY());
        return points;
    }
};

class BotDrawsPathTest : public testing::InputScene {
protected:
    void SetUp() override { Build(true); }
};

TEST_F(DrawPathTest, AStrokePublishesTheBluePathAndTheReversedRedPathAndRaisesTheEventOnce) {
    Arm();
    ASSERT_TRUE(Path().IsDrawingArmed());
    // The press point itself is not a sample: the first point is where the pointer is in the next
    // frame that the button is still held.
    const std::vector<Vec2> drawn{{1, 0}, {1, 1}, {0.5f, 2}, {-1, 2.5f}};
    DrawStroke({0, -1}, drawn);

    ExpectPoints(Path().PathPointsBlue(), drawn, "blue path");
    std::vector<Vec2> reversed(drawn.rbegin(), drawn.rend());
    ExpectPoints(Path().PathPointsRed(), reversed, "red path");
    ASSERT_EQ(clicks.size(), 1u);
    // Both paths are published before the event's handlers run.
    ExpectPoints(clicks[0].blue, drawn, "blue path seen by the event");
    ExpectPoints(clicks[0].red, reversed, "red path seen by the event");
    EXPECT_FALSE(Path().IsDrawingArmed()) << "one stroke disarms the tool";
    EXPECT_FALSE(Path().IsStrokeInProgress());

    // The line shows exactly the kept points, in front of the battlefield.
    ExpectPoints(LinePoints(), drawn, "line");
    for (const Vec3& p : Line().Positions()) EXPECT_EQ(p.z, DrawPath::LINE_Z);
    // The trail ends under the last sample, at its own depth.
    EXPECT_NEAR(Trail().Position().x, -1.0f, 1e-4f);
    EXPECT_NEAR(Trail().Position().y, 2.5f, 1e-4f);
    EXPECT_EQ(Trail().Position().z, kTrailZ);

    // The two lists are separate: reversing the red one in place leaves the blue one alone.
    std::reverse(Path().PathPointsRed().begin(), Path().PathPointsRed().end());
    ExpectPoints(Path().PathPointsBlue(), drawn, "blue path after the red one was reversed");
}

TEST_F(DrawPathTest, SamplesCloserThanTheMinimumDistanceToTheLastKeptPointAreSkipped) {
    struct Case {
        const char* what;
        float distanceDelta;
        std::vector<Vec2> samples;
        std::vector<Vec2> kept;
    };
    const Case cases[] = {
        {"just short of the distance", 0.5f, {{0, 0}, {0.25f, 0}, {0.4375f, 0}}, {{0, 0}}},
        {"exactly the distance is kept", 0.5f, {{0, 0}, {0.5f, 0}}, {{0, 0}, {0.5f, 0}}},
        {"measured from the last kept point, not the last sample",
         0.5f,
         {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}},
         {{0, 0}, {0.5f, 0}, {1, 0}}},
        {"in any direction", 0.5f, {{0, 0}, {0, -0.25f}, {0, 0.5f}, {0.25f, 0.5f}}, {{0, 0}, {0, 0.5f}}},
        {"a scene value replaces the default", 1.0f, {{0, 0}, {0.75f, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        Path().SetDistanceDelta(c.distanceDelta);
        Arm();
        DrawStroke({0, -2}, c.samples);
        ExpectPoints(Path().PathPointsBlue(), c.kept, c.what);
        EXPECT_EQ(Line().PositionCount(), static_cast<int>(c.kept.size())) << c.what;
    }
    EXPECT_EQ(DrawPath::DEFAULT_DISTANCE_DELTA, 0.5f);
}

TEST_F(DrawPathTest, TheTrailFollowsThePointerAlsoWhereNoPointIsKept) {
    Arm();
    Press(0, {0, 0});
    Move(1, {0, 0});
    Move(2, {0.25f, 0.125f});
    Frames(3);
    ExpectPoints(Path().StrokePoints(), {{0, 0}}, "kept");
    EXPECT_EQ(Trail().Position(), (Vec3{0.25f, 0.125f, kTrailZ}));
    EXPECT_TRUE(Path().IsStrokeInProgress());
}

TEST_F(DrawPathTest, NothingIsDrawnBeforeTheToolIsArmedOrAfterItsStroke) {
    const Vec3 trailStart = Trail().Position();
    DrawStroke({0, 0}, {{1, 0}, {2, 0}});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Path().PathPointsBlue().empty());
    EXPECT_TRUE(Path().PathPointsRed().empty());
    EXPECT_EQ(Line().PositionCount(), 0);
    EXPECT_EQ(Trail().Position(), trailStart);

    Arm();
    DrawStroke({0, 0}, {{1, 0}, {2, 0}});
    ASSERT_EQ(clicks.size(), 1u);
    // The next stroke finds the tool disarmed and changes nothing.
    DrawStroke({0, 0}, {{-1, 0}, {-2, 0}});
    EXPECT_EQ(clicks.size(), 1u);
    ExpectPoints(Path().PathPointsBlue(), {{1, 0}, {2, 0}}, "first stroke kept");
    // A press held while the tool is armed only starts a stroke from the next press.
    Press(0, {0, 0});
    Frames(1);
    Arm();
    Move(0, {1, 1});
    Release(1, {1, 1});
    Frames(2);
    EXPECT_EQ(clicks.size(), 1u) << "a stroke begun before arming does not count";
}

TEST_F(DrawPathTest, APressOverTheInterfaceStillStartsAStroke) {
    // Presses are not filtered: the draw-path popup lies over the battlefield while the player draws.
    Arm();
    const Vec2 overPanel = Camera().ScreenToWorld(kPanelCentre).XY();
    Press(0, overPanel);
    Frames(1);
    ASSERT_TRUE(engine::IsPointerOverInterface()) << "the press really is over the panel";
    Move(0, {0, 0});
    Release(1, {0, 0});
    Frames(2);
    ASSERT_EQ(clicks.size(), 1u);
    ExpectPoints(Path().PathPointsBlue(), {{0, 0}}, "blue path");
}

TEST_F(DrawPathTest, ShortAndInterruptedStrokes) {
    Arm();
    // Press and release in consecutive frames: a tap keeps no point and is no path.
    Path().SetPathPointsBlue({{9, 9}});
    Press(0, {0, 0});
    Release(1, {0, 0});
    Frames(2);
    EXPECT_TRUE(clicks.empty());
    ExpectPoints(Path().PathPointsBlue(), {{9, 9}}, "nothing published");
    EXPECT_TRUE(Path().IsDrawingArmed()) << "the tool waits for a real stroke";

    // Press and release in one frame count as a press only; the next press starts afresh.
    Script().Press(Script().Frame(), ScreenOf({0, 0})).Release(Script().Frame(), ScreenOf({0, 0}));
    Frames(2);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Path().IsStrokeInProgress());
    DrawStroke({1, 1}, {{1, 2}});
    ASSERT_EQ(clicks.size(), 1u);
    ExpectPoints(Path().PathPointsBlue(), {{1, 2}}, "the later stroke alone");

    // A release and a new press in one frame restart the stroke with an empty list, without ending it.
    Arm();
    Press(0, {0, 0});
    Move(1, {0, 1});
    Move(2, {0, 2});
    Frames(3);
    Script().Release(Script().Frame(), ScreenOf({0, 2})).Press(Script().Frame(), ScreenOf({3, 3}));
    Move(1, {3, 4});
    Release(2, {3, 4});
    Frames(3);
    ASSERT_EQ(clicks.size(), 2u);
    ExpectPoints(Path().PathPointsBlue(), {{3, 4}}, "restarted stroke");
}

TEST_F(DrawPathTest, AStrokeShorterThanTheMinimumLengthIsNoPathAndTheToolStaysArmed) {
    EXPECT_EQ(DrawPath::DEFAULT_MINIMUM_STROKE_LENGTH, 1.0f);
    Path().SetMinimumStrokeLength(DrawPath::DEFAULT_MINIMUM_STROKE_LENGTH);
    Arm();
    // Kept points 0.5 apart: the length counts along the kept points, not from the press.
    int tooShort = 0;
    Path().EventOnTooShort().AddListener([&tooShort] { ++tooShort; });
    DrawStroke({5, 5}, {{0, 0}, {0.5f, 0}});
    EXPECT_TRUE(clicks.empty()) << "half a unit is short of the minimum";
    EXPECT_EQ(tooShort, 1) << "the player is told";
    EXPECT_TRUE(Path().PathPointsBlue().empty());
    EXPECT_TRUE(Path().IsDrawingArmed());
    EXPECT_EQ(Line().PositionCount(), 0) << "the twitch leaves no line behind";

    DrawStroke({0, 0}, {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}});
    ASSERT_EQ(clicks.size(), 1u) << "exactly the minimum counts";
    EXPECT_EQ(tooShort, 1);
    ExpectPoints(Path().PathPointsBlue(), {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}}, "blue path");
    EXPECT_FALSE(Path().IsDrawingArmed());
}

TEST_F(DrawPathTest, TheLevelStartFadesTheLineAndLeavesTheToolAsItWas) {
    Arm();
    DrawStroke({0, 0}, {{1, 1}});
    ASSERT_TRUE(Line().Enabled());
    const float opacity = Line().GetColor().a;
    StartLevel();
    EXPECT_TRUE(Line().Enabled()) << "the way the army takes stays in sight";
    EXPECT_NEAR(Line().GetColor().a, opacity * DrawPath::BATTLE_LINE_OPACITY, 1e-6f);
    EXPECT_EQ(Line().PositionCount(), 1);
    EXPECT_FALSE(Path().IsDrawingArmed()) << "only the bot-draws mode re-arms";
    DrawStroke({0, 0}, {{2, 2}});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(DrawPathTest, AToolNeverUsedStaysArmedIntoTheBattle) {
    Arm();
    StartLevel();
    ASSERT_TRUE(Path().IsDrawingArmed());
    DrawStroke({0, 0}, {{1, 1}});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(BotDrawsPathTest, TheLevelStartReArmsTheToolForOneMoreStroke) {
    Arm();
    DrawStroke({0, 0}, {{1, 1}, {2, 2}});
    StartLevel();
    ASSERT_TRUE(Path().IsDrawingArmed());
    DrawStroke({0, 0}, {{-1, 1}, {-2, 2}});
    ASSERT_EQ(clicks.size(), 2u);
    ExpectPoints(Path().PathPointsBlue(), {{-1, 1}, {-2, 2}}, "second blue path");
    ExpectPoints(Path().PathPointsRed(), {{-2, 2}, {-1, 1}}, "second red path");
    EXPECT_FALSE(Path().IsDrawingArmed());
}

TEST_F(DrawPathTest, ADisabledToolNoLongerListensToTheSignals) {
    Path().SetEnabled(false);
    Arm();
    EXPECT_FALSE(Path().IsDrawingArmed());
    EXPECT_EQ(Bus().SubscriberCount<TroopFormationSelectedPopupSignal>(), 0u);
    EXPECT_EQ(Bus().SubscriberCount<LevelStartedSignal>(), 0u);
    Path().SetEnabled(true);
    Arm();
    EXPECT_TRUE(Path().IsDrawingArmed());
}

TEST_F(DrawPathTest, WithoutACameraNothingIsSampled) {
    Camera().SetEnabled(false);
    Arm();
    DrawStroke({0, 0}, {{1, 1}});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(Path().IsStrokeInProgress());
    EXPECT_EQ(Log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace game
