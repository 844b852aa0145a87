/*
 * Checks the cubic curve's point and derivative formulas without a scene, using one fixed set of
 * control points. Exact values cover the ends, the middle and parameters outside 0 to 1, and a
 * numeric slope then ties the two formulas together.
 */
#include <gtest/gtest.h>

#include <limits>

#include "input/bezier/BezierCurve.h"
#include "tests/input/bezier/CurveScene.h"

namespace game {
namespace {

using engine::Vec3;
using testing::ExpectNear;

// These points rise along y, cross in x and z, then fall along y. The end tangents are (0, 12, 0)
// and (0, -12, 0), so a swapped or mis-signed end shows up.
const Vec3 p0{0, 0, 0};
const Vec3 p1{0, 4, 0};
const Vec3 p2{4, 4, 2};
const Vec3 p3{4, 0, 2};

TEST(BezierCurve, PointsAlongTheCurveAndClampedOutsideIt) {
    struct Case {
        float t;
        Vec3 expected;
    };
    // Midpoint: (p0 + 3 p1 + 3 p2 + p3) / 8.
    const Case cases[] = {
        {0.0f, p0},
        {1.0f, p3},
        {-0.5f, p0},
        {7.0f, p3},
        {std::numeric_limits<float>::quiet_NaN(), p0},
        {-std::numeric_limits<float>::infinity(), p0},
        {std::numeric_limits<float>::infinity(), p3},
        {0.5f, {2.0f, 3.0f, 1.0f}},
        // t = 0.25: u = 0.75 -> 27/64 p0 + 27/64 p1 + 9/64 p2 + 1/64 p3.
        {0.25f, {(9 * 4 + 4) / 64.0f, (27 * 4 + 9 * 4) / 64.0f, (9 * 2 + 2) / 64.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectNear(BezierCurve::GetPoint(p0, p1, p2, p3, c.t), c.expected);
    }
}

TEST(BezierCurve, DerivativeIsTheEndTangentsAtTheEndsAndClamped) {
    ExpectNear(BezierCurve::GetFirstDerivative(p0, p1, p2, p3, 0.0f), 3.0f * (p1 - p0));
    ExpectNear(BezierCurve::GetFirstDerivative(p0, p1, p2, p3, 1.0f), 3.0f * (p3 - p2));
    ExpectNear(BezierCurve::GetFirstDerivative(p0, p1, p2, p3, -2.0f), 3.0f * (p1 - p0));
    ExpectNear(BezierCurve::GetFirstDerivative(p0, p1, p2, p3, 3.0f), 3.0f * (p3 - p2));
    // NaN fails every ordinary comparison, so a plain range check can let it through; here it must
    // count as t = 0.
    ExpectNear(BezierCurve::GetFirstDerivative(p0, p1, p2, p3, std::numeric_limits<float>::quiet_NaN()),
               3.0f * (p1 - p0));
    // Middle: 0.75 (p1 - p0) + 1.5 (p2 - p1) + 0.75 (p3 - p2).
    ExpectNear(BezierCurve::GetFirstDerivative(p0, p1, p2, p3, 0.5f), {6.0f, 0.0f, 3.0f});
}

TEST(BezierCurve, DerivativeMatchesTheSlopeOfThePoints) {
    // The chosen t values keep t - h and t + h inside 0 to 1, where clamping cannot flatten the
    // slope. Dividing by 0.002 magnifies float rounding 500 times, hence the wider tolerance
    // below.
    const float h = 1e-3f;
    for (float t : {0.1f, 0.4f, 0.8f}) {
        SCOPED_TRACE(t);
        const Vec3 slope =
            (BezierCurve::GetPoint(p0, p1, p2, p3, t + h) - BezierCurve::GetPoint(p0, p1, p2, p3, t - h)) /
            (2 * h);
        ExpectNear(BezierCurve::GetFirstDerivative(p0, p1, p2, p3, t), slope, 1e-2f);
    }
}

}  // namespace
}  // namespace game
