/*
 * Checks the scene objects built on the cubic curve: the sampled path, the renderer that shapes a
 * line, and the probe that rides along the curve. Each fixture shares four point objects, and
 * tests move them to see whether the result follows. BezierPath computes on request, so its result
 * is read directly, while the renderer and the probe work per frame and need Frames before a
 * check. Expected values come from BezierCurve itself or from positions worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "input/bezier/BezierCurve.h"
#include "input/bezier/BezierCurveRenderer.h"
#include "input/bezier/BezierPath.h"
#include "tests/input/bezier/BezierCurveTest.h"
#include "tests/input/bezier/CurveScene.h"

namespace game {
namespace {

using engine::Vec3;
using testing::ExpectNear;

class BezierPathTest : public testing::CurveScene {
protected:
    // Reads the objects' positions at the time of the call, so the expected value follows any
    // point a test has moved.
    Vec3 At(float t) const {
        return BezierCurve::GetPoint(points[0]->Position(), points[1]->Position(), points[2]->Position(),
                                     points[3]->Position(), t);
    }
    BezierPath& Path(int segments) { return scene.CreateObject("Path").AddBehaviour<BezierPath>(segments); }
};

// Four segments need five points, and point i sits at t = i / 4, so both ends of the curve are
// included.
TEST_F(BezierPathTest, SamplesSegmentsPlusOnePointsAtEvenSteps) {
    BezierPath& path = Path(4);
    const std::vector<engine::SceneObject*> transforms(points.begin(), points.end());
    const auto& curve = path.GetBezierCurve(transforms);
    ASSERT_EQ(curve.size(), 5u);
    const float steps[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (std::size_t i = 0; i < curve.size(); ++i) ExpectNear(curve[i], At(steps[i]));
}

TEST_F(BezierPathTest, RefillsTheSameListOnEachCallAndFollowsMovedObjects) {
    BezierPath& path = Path(2);
    std::vector<engine::SceneObject*> transforms(points.begin(), points.end());
    // A fifth entry is ignored.
    transforms.push_back(&scene.CreateObject("Extra"));
    const auto& first = path.GetBezierCurve(transforms);
    // The end is copied out because the next call refills the list that first refers to. Comparing
    // through first afterwards would compare the new end with itself.
    const Vec3 oldEnd = first.back();
    points[3]->SetPosition({10, 0, 0});
    // One segment leaves two points, so the list must shrink from three entries and keep no stale
    // one.
    path.SetSegmentsCount(1);
    const auto& second = path.GetBezierCurve(transforms);
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(second.size(), 2u);
    ExpectNear(second.back(), {10, 0, 0});
    EXPECT_FALSE(second.back() == oldEnd);
}

// Three refusals, each on a fresh path: too few objects, a null among the first four, and zero
// segments, which would leave no step to divide the curve by.
TEST_F(BezierPathTest, RefusesSettingsThatCannotMakeACurve) {
    const std::vector<engine::SceneObject*> three(points.begin(), points.begin() + 3);
    EXPECT_THROW(Path(4).GetBezierCurve(three), std::invalid_argument);
    std::vector<engine::SceneObject*> withHole(points.begin(), points.end());
    withHole[2] = nullptr;
    EXPECT_THROW(Path(4).GetBezierCurve(withHole), std::invalid_argument);
    const std::vector<engine::SceneObject*> four(points.begin(), points.end());
    EXPECT_THROW(Path(0).GetBezierCurve(four), std::invalid_argument);
}

class BezierRendererTest : public testing::CurveScene {
protected:
    // The line and its renderer sit on the same object, and the position count set here decides
    // how many samples the curve gets.
    engine::LineRenderer& Line(int positions, float width = 0.3f) {
        auto& object = scene.CreateObject("Line");
        auto& line = object.AddBehaviour<engine::LineRenderer>();
        line.SetPositionCount(positions);
        object.AddBehaviour<BezierCurveRenderer>(points[0], points[1], points[2], points[3], width);
        return line;
    }
};

TEST_F(BezierRendererTest, ShapesTheLineAsTheCurveAndFollowsThePoints) {
    auto& line = Line(5, 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(line.Width(), 0.25f);
    ExpectNear(line.GetPosition(0), points[0]->Position());
    // Position 2 of 5 is at t = 2 / 4 = 0.5, the middle of the curve.
    ExpectNear(line.GetPosition(2), {2.0f, 3.0f, 1.0f});
    ExpectNear(line.GetPosition(4), points[3]->Position());

    points[3]->SetPosition({8, 0, 2});
    Frames(1);
    ExpectNear(line.GetPosition(4), {8, 0, 2});
    // Moving the end point shifts inner samples too. Position 1 of 5 is at t = 0.25, where the
    // last point has a weight of 1/64.
    ExpectNear(line.GetPosition(1), BezierCurve::GetPoint(points[0]->Position(), points[1]->Position(),
                                                          points[2]->Position(), {8, 0, 2}, 0.25f));
}

// Small counts are the edge cases of t = i / (count - 1). One position would give 0 / 0, hence the
// NaN check, and zero positions must leave the line empty.
TEST_F(BezierRendererTest, TwoPositionsGiveTheChordAndOneSitsOnTheStart) {
    auto& chord = Line(2);
    auto& single = Line(1);
    auto& none = Line(0);
    Frames(1);
    ExpectNear(chord.GetPosition(0), points[0]->Position());
    ExpectNear(chord.GetPosition(1), points[3]->Position());
    const Vec3 start = single.GetPosition(0);
    EXPECT_FALSE(std::isnan(start.x));
    ExpectNear(start, points[0]->Position());
    EXPECT_EQ(none.PositionCount(), 0);
}

TEST_F(BezierRendererTest, MissingLineRendererIsReportedOnce) {
    scene.CreateObject("NoLine").AddBehaviour<BezierCurveRenderer>(points[0], points[1], points[2], points[3],
                                                                   0.1f);
    // Three frames pass with the line renderer absent, so an error logged per frame would count
    // three instead of one.
    Frames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasFragment("has no line renderer"));
}

using BezierCurveTestBehaviour = testing::CurveScene;

TEST_F(BezierCurveTestBehaviour, PutsItsObjectOnTheCurveFacingAlongIt) {
    auto& probe = scene.CreateObject("Probe");
    auto& test = probe.AddBehaviour<BezierCurveTest>(points[0], points[1], points[2], points[3], 0.0f);
    Frames(1);
    ExpectNear(probe.Position(), points[0]->Position());
    // The start tangent points up the y axis.
    EXPECT_NEAR(probe.Rotation(), 90.0f, 1e-3f);

    // The probe reads t in Update, so the new value shows only after another frame.
    test.t = 1.0f;
    Frames(1);
    ExpectNear(probe.Position(), points[3]->Position());
    EXPECT_NEAR(probe.Rotation(), -90.0f, 1e-3f);
    ExpectNear(probe.Right(), {0, -1, 0}, 1e-4f);
}

// Where the curve has no direction in the plane, the object keeps the rotation it had.
TEST_F(BezierCurveTestBehaviour, KeepsItsRotationWhereTheTangentHasNoDirectionInThePlane) {
    auto& probe = scene.CreateObject("Probe");
    // A start angle of 30 tells a kept rotation apart from a computed one, since atan2(0, 0) would
    // turn the object to 0.
    probe.SetRotation(30.0f);
    auto& test = probe.AddBehaviour<BezierCurveTest>(points[0], points[1], points[2], points[3], 0.0f);
    // With all points equal, the differences between neighbours are zero and so is the tangent,
    // yet the position is still set.
    for (auto* point : points) point->SetPosition({1, 2, 0});
    Frames(1);
    ExpectNear(probe.Position(), {1, 2, 0});
    EXPECT_FLOAT_EQ(probe.Rotation(), 30.0f) << "all four points together";

    // Only a climb out of the plane at the start: the tangent is (0, 0, 3).
    points[1]->SetPosition({1, 2, 1});
    points[2]->SetPosition({3, 2, 1});
    points[3]->SetPosition({3, 2, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(probe.Rotation(), 30.0f) << "a tangent along z only";

    // At t = 0.5 the tangent is 0.75 (0, 0, 1) + 1.5 (2, 0, 0) + 0.75 (0, 0, -1) = (3, 0, 0). The
    // climbs along z cancel and the angle becomes 0.
    test.t = 0.5f;
    Frames(1);
    EXPECT_NEAR(probe.Rotation(), 0.0f, 1e-3f) << "a tangent in the plane turns it again";
}

}  // namespace
}  // namespace game
