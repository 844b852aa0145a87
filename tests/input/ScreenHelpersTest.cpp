/*
 * Checks three screen helpers in the headless scene: detection of a pointer over the interface,
 * clamping into a rectangle spanned by two markers, and limiting an object's x between two others.
 * The table-driven tests reuse one built scene for all their cases, so a case must overwrite or
 * undo what the previous one left. Touch and scroll cases need a frame to run before the result is
 * read, while the bounds cases call the helper directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "input/GameWorldBounds.h"
#include "input/ScrollViewLimits.h"
#include "input/UITouchDetector.h"
#include "tests/input/InputScene.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

class ScreenHelpersTest : public testing::InputScene {
protected:
    void SetUp() override { Build(); }

    engine::SceneObject& Marker(const char* name, Vec3 at) {
        auto& object = Scene().CreateObject(name);
        object.SetPosition(at);
        return object;
    }
};

TEST_F(ScreenHelpersTest, TouchDetectorAsksAboutTheMouseWithoutTouchesAndAboutEveryTouchOtherwise) {
    auto& detector = Scene().CreateObject("TouchDetector").AddBehaviour<UITouchDetector>();
    // These are screen pixels handed straight to the script, not world points. The panel ends at y
    // = 150, so y = 700 is well clear of it.
    const Vec2 onPanel = kPanelCentre;
    const Vec2 offPanel{270, 700};
    struct Finger {
        int id;
        Vec2 at;
    };
    struct Case {
        const char* what;
        Vec2 mouse;
        std::vector<Finger> touches;
        bool detected;
    };
    const Case cases[] = {
        {"mouse over the panel", onPanel, {}, true},
        {"mouse over the battlefield", offPanel, {}, false},
        {"one touch of two over the panel", offPanel, {{1, offPanel}, {2, onPanel}}, true},
        {"two touches off the panel", offPanel, {{1, offPanel}, {2, {20, 900}}}, false},
        {"touches decide, not the mouse", onPanel, {{1, offPanel}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame number is read once, so the mouse move and all the presses fall in the same
        // frame, the one that Frames(1) runs before the detector is asked.
        const int frame = Script().Frame();
        Script().Move(frame, c.mouse);
        for (const Finger& f : c.touches) Script().Press(frame, f.at, f.id);
        Frames(1);
        EXPECT_EQ(detector.UITouchDetected(), c.detected);
        // The fingers are lifted before the next case. A touch left over would make the detector
        // ignore that case's mouse position, which the assertion below guards against.
        for (const Finger& f : c.touches) Script().Release(Script().Frame(), f.at, f.id);
        Frames(2);
        ASSERT_EQ(engine::Input::TouchCount(), 0);
    }
}

// Only x and y are clamped. The markers have depths 1 and -1, yet (-9, 9, 2) becomes (-4, 6, 2)
// with its own z kept.
TEST_F(ScreenHelpersTest, BoundsClampAPositionIntoTheBattlefieldRectangle) {
    auto& leftUpper = Marker("LeftUpper", {-4, 6, 1});
    auto& rightLower = Marker("RightLower", {4, -6, -1});
    auto& bounds = Scene().CreateObject("Bounds").AddBehaviour<GameWorldBounds>(&leftUpper, &rightLower);
    struct Case {
        const char* what;
        Vec3 pos;
        Vec3 clamped;
    };
    const Case cases[] = {
        {"inside", {1, 2, 7}, {1, 2, 7}},
        {"on the edge", {-4, -6, 0}, {-4, -6, 0}},
        {"left of the field", {-9, 0, 0}, {-4, 0, 0}},
        {"above the field", {0, 9, 0}, {0, 6, 0}},
        {"beyond the left-upper corner", {-9, 9, 2}, {-4, 6, 2}},
        {"beyond the right-lower corner", {9, -9, -3}, {4, -6, -3}},
        {"beyond the right-upper corner", {9, 9, 0}, {4, 6, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(bounds.ClampPositionInTheWorld(c.pos), c.clamped) << c.what;
}

// When the limits cross, the right-lower marker wins on both axes. For x = 0, raising to the left
// limit gives 4 and lowering to the right limit then gives -4; y ends at 6 in the same way.
TEST_F(ScreenHelpersTest, BoundsWithSwappedMarkersPutEveryPositionOnTheRightLowerMarker) {
    auto& leftUpper = Marker("LeftUpper", {4, -6, 0});
    auto& rightLower = Marker("RightLower", {-4, 6, 0});
    auto& bounds = Scene().CreateObject("Bounds").AddBehaviour<GameWorldBounds>(&leftUpper, &rightLower);
    for (Vec3 pos : {Vec3{0, 0, 5}, Vec3{-9, 9, 5}, Vec3{9, -9, 5}}) {
        EXPECT_EQ(bounds.ClampPositionInTheWorld(pos), (Vec3{-4, 6, 5}));
    }
}

TEST_F(ScreenHelpersTest, BoundsWithoutAMarkerAreAClearError) {
    auto& corner = Marker("Corner", {0, 0, 0});
    // Creating the component with a null marker is accepted; the error comes when a position is
    // clamped.
    auto& bounds = Scene().CreateObject("Bounds").AddBehaviour<GameWorldBounds>(&corner, nullptr);
    EXPECT_THROW(bounds.ClampPositionInTheWorld({1, 1, 0}), std::logic_error);
}

TEST_F(ScreenHelpersTest, ScrollLimitsKeepTheTargetsXBetweenTheLimitsEveryFrame) {
    struct Case {
        const char* what;
        float left;
        float right;
        float x;
        float limited;
    };
    const Case cases[] = {
        {"between the limits", -2, 2, 1, 1},
        {"left of the left limit", -2, 2, -5, -2},
        {"right of the right limit", -2, 2, 5, 2},
        {"swapped limits: the right one wins", 2, -2, 0, -2},
    };
    auto& target = Marker("Strip", {0, 0, 0});
    auto& left = Marker("Left", {0, 0, 0});
    auto& right = Marker("Right", {0, 0, 0});
    Scene().CreateObject("Limits").AddBehaviour<ScrollViewLimits>(&target, &left, &right);
    for (const Case& c : cases) {
        // The markers' y and z are far from the target's, which shows that they have no influence:
        // the target keeps its 3 and 4.
        left.SetPosition({c.left, 9, 9});
        right.SetPosition({c.right, -9, -9});
        target.SetPosition({c.x, 3, 4});
        // The limit is applied during the frame, not when a position is set.
        Frames(1);
        EXPECT_EQ(target.Position(), (Vec3{c.limited, 3, 4})) << c.what;
    }
    // Unlike the bounds, a missing limit is refused on construction.
    EXPECT_THROW(ScrollViewLimits(&target, nullptr, &right), std::invalid_argument);
}

}  // namespace
}  // namespace game
