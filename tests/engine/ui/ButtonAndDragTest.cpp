/*
 * Checks how scripted pointer input becomes clicks, looks, drags and scrolling on a headless
 * canvas, and how rectangles are laid out in their parents. The pointer tests place elements,
 * queue events under absolute frame numbers, then run the loop up to the frame they want to judge,
 * so the frame numbers and the count of frames run must be changed together. Coordinates are
 * canvas pixels with y growing downward, and of two overlapping siblings the one created later
 * lies on top.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/ButtonLook.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollStrip.h"

namespace engine::test {
namespace {

using ButtonTest = UiScene;

TEST_F(ButtonTest, ATapOnTheButtonClicksItOnce) {
    int clicks = 0;
    ButtonAt("Play", {270, 480}, {200, 80}, &clicks);
    script.Tap(1, {300, 500});
    loop.RunFrames(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, OnlyAPressAndReleaseOnTheSameButtonWithoutADragClick) {
    struct Case {
        const char* what;
        Vec2 press;
        Vec2 release;
        int clicks;
    };
    // The button covers x 170 to 370 and y 440 to 520. The wobble of 5 by 3 pixels is about 5.8
    // long and must stay below the drag threshold, while {170, 440} is the exact top-left corner,
    // which still counts as inside.
    const Case cases[] = {
        {"outside", {20, 20}, {20, 20}, 0},
        {"press outside, release on it", {20, 20}, {270, 480}, 0},
        {"press on it, release outside", {270, 480}, {20, 20}, 0},
        {"small wobble stays a click", {270, 480}, {275, 483}, 1},
        {"on the edge", {170, 440}, {170, 440}, 1},
    };
    int clicks = 0;
    ButtonAt("Play", {270, 480}, {200, 80}, &clicks);
    int frame = script.Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        script.Press(frame, c.press).Move(frame + 1, c.release).Release(frame + 2, c.release);
        // Each case uses three frames and leaves one spare. This step has to match the four frames
        // run below, or later cases would be queued out of step with the loop.
        frame += 4;
        loop.RunFrames(4);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// The look follows the pointer: brighter over the button, darker while held on it, as it was
// when the pointer leaves, covered by something on top, or not interactable.
TEST_F(ButtonTest, AButtonLooksHoveredAndPressedOnlyWhereThePointerMeetsIt) {
    int clicks = 0;
    Button& button = ButtonAt("Play", {270, 480}, {200, 80}, &clicks);
    auto& image = *button.Owner().GetBehaviour<Image>();
    image.SetColor({0.5f, 0.5f, 0.5f, 1});
    auto& look = button.Owner().AddBehaviour<ButtonLook>(&image);
    Panel("Cover", {400, 480}, {100, 200});  // over the button's right end
    using State = ButtonLook::State;
    enum class Pointer { Move, Press, Release };
    struct Step {
        const char* what;
        Pointer pointer;
        Vec2 at;
        bool interactable;
        State state;
        float brightness;
    };
    // The cover starts at x 350 and the button ends at 370, so x 360 lies on both and the cover
    // wins, while x 250 meets the button alone. The steps build on each other: the release needs
    // the press before it, and in the last step only the interactable flag can explain the normal
    // look.
    const Step steps[] = {
        {"away", Pointer::Move, {20, 20}, true, State::Normal, 1.0f},
        {"over", Pointer::Move, {250, 480}, true, State::Hovered, ButtonLook::HoverBrightness},
        {"held", Pointer::Press, {250, 480}, true, State::Pressed, ButtonLook::PressedBrightness},
        {"let go", Pointer::Release, {250, 480}, true, State::Hovered, ButtonLook::HoverBrightness},
        {"under the cover", Pointer::Move, {360, 480}, true, State::Normal, 1.0f},
        {"not interactable", Pointer::Move, {250, 480}, false, State::Normal, 1.0f},
    };
    int frame = script.Frame();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        button.SetInteractable(step.interactable);
        if (step.pointer == Pointer::Move) script.Move(frame, step.at);
        if (step.pointer == Pointer::Press) script.Press(frame, step.at);
        if (step.pointer == Pointer::Release) script.Release(frame, step.at);
        loop.RunFrames(2);
        frame += 2;
        EXPECT_EQ(look.GetState(), step.state);
        EXPECT_NEAR(image.GetColor().r, 0.5f * step.brightness, 1e-4f);
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheTopmostElementCatchesThePointer) {
    int below = 0;
    int above = 0;
    ButtonAt("Below", {270, 480}, {200, 200}, &below);
    ButtonAt("Above", {270, 480}, {100, 100}, &above);
    // The upper button spans x 220 to 320 and the lower one x 170 to 370, so x 270 hits both and x
    // 190 only the lower. One click each shows that a tap goes to the topmost button alone.
    script.Tap(1, {270, 480}).Tap(4, {190, 480});
    loop.RunFrames(7);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    // A disabled or non-interactable button, or an inactive one, clicks nothing.
    Button& top = *scene.FindObject("Above")->GetBehaviour<Button>();
    top.SetInteractable(false);
    script.Tap(8, {270, 480});
    loop.RunFrames(3);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1) << "the non-interactable button still covers the one below";
    // Deactivating the object, unlike switching off interaction, takes it out of the pointer's
    // way, so the same tap now reaches the lower button.
    top.Owner().SetActive(false);
    script.Tap(11, {270, 480});
    loop.RunFrames(3);
    EXPECT_EQ(below, 2);
}

TEST_F(ButtonTest, PointerOverInterfaceKnowsButtonsFromTheBattlefield) {
    int clicks = 0;
    ButtonAt("Button", {100, 100}, {100, 100}, &clicks);
    auto& label = Panel("Caption", {400, 400}, {100, 100}).AddBehaviour<Label>("Hi");
    scene.FindObject("Caption")->GetBehaviour<Image>()->SetRaycastTarget(false);
    (void)label;

    // The moves steer the mouse, while the last argument of a press names a separate finger. One
    // frame is run between checks, so each sees the state right after one event: finger 4 is
    // unknown in frame 2 and lies on the button in frame 3.
    script.Move(0, {100, 100})
        .Move(1, {400, 400})
        .Press(2, {400, 400}, 3)
        .Press(3, {90, 90}, 4)
        .Release(4, {90, 90}, 4);
    loop.RunFrames(1);
    EXPECT_TRUE(IsPointerOverInterface()) << "the mouse hovers over the button";
    loop.RunFrames(1);
    EXPECT_FALSE(IsPointerOverInterface()) << "text and images that are not targets do not count";
    loop.RunFrames(1);
    EXPECT_FALSE(IsPointerOverInterface(3));
    EXPECT_FALSE(IsPointerOverInterface(4)) << "no such finger yet";
    loop.RunFrames(1);
    EXPECT_TRUE(IsPointerOverInterface(4));
    EXPECT_EQ(clicks, 0) << "other fingers do not click";
}

// Records the drag events it receives.
class DragRecorder : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(const PointerEventData& e) override { events.push_back("begin " + At(e)); }
    void OnDrag(const PointerEventData& e) override { events.push_back("drag " + At(e)); }
    void OnEndDrag(const PointerEventData& e) override {
        events.push_back("end " + At(e));
        endedOver = e.objectUnderPointer;
    }
    static std::string At(const PointerEventData& e) {
        // The casts drop the fraction, so {130, 780} reads "130,780"; std::to_string on a float
        // would print six decimals.
        return std::to_string(static_cast<int>(e.position.x)) + "," +
               std::to_string(static_cast<int>(e.position.y));
    }
    std::vector<std::string> events;
    SceneObject* endedOver = nullptr;
};

TEST_F(ButtonTest, DragsBeginPastTheThresholdAndEndOnRelease) {
    auto& recorder = Panel("Icon", {100, 800}, {80, 80}).AddBehaviour<DragRecorder>();
    SceneObject& drop = Panel("Drop", {400, 300}, {100, 100});
    // The first move, 5 pixels, starts nothing. The second, about 36 pixels from the press, brings
    // both the begin and the first drag event; the third repeats the position and brings none. The
    // release falls inside the drop panel, which spans x 350 to 450 and y 250 to 350.
    script.Press(1, {100, 800})
        .Move(2, {105, 800})
        .Move(3, {130, 780})
        .Move(4, {130, 780})
        .Move(5, {400, 300})
        .Release(6, {400, 300});
    loop.RunFrames(8);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"begin 130,780", "drag 130,780", "drag 400,300", "end 400,300"}));
    EXPECT_EQ(recorder.endedOver, &drop);
}

TEST_F(ButtonTest, TheScrollStripSlidesItsRowWithinItsEndsAndADragIsNoClick) {
    SceneObject& row = StripWithRow(1080).row;
    int clicks = 0;
    auto& icon = Panel("Icon", {60, 880}, {100, 100}, &row).AddBehaviour<Button>();
    icon.OnClick().AddListener([&] { ++clicks; });

    // A slow drag that rests before letting go: the row stays where it was left.
    script.Press(1, {60, 880})
        .Move(2, {10, 880})
        .Move(3, {-40, 880})
        .Move(4, {-90, 880})
        .Move(5, {-140, 880});
    script.Release(12, {-140, 880});
    loop.RunFrames(14);
    // The row follows the whole travel from 60 to -140, including the part before the drag was
    // recognised.
    EXPECT_FLOAT_EQ(row.Position().x, -200.0f);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(icon.Owner().Position().x, -140.0f) << "the icons ride on the row";

    // Flung far to the left, the row stops with its right end at the window's right edge.
    script.Drag(15, {500, 880}, {-1500, 880}, 2);
    loop.RunFrames(60);
    EXPECT_FLOAT_EQ(row.Position().x, -540.0f);
    // And to the right, its left end at the window's left edge.
    script.Drag(76, {10, 880}, {2000, 880}, 2);
    loop.RunFrames(60);
    EXPECT_FLOAT_EQ(row.Position().x, 0.0f);

    // Parts of the row outside the window cannot be hit.
    SceneObject& hidden = Panel("FarIcon", {1000, 880}, {100, 100}, &row);
    // With the row back at 0 the icon is at x 60 again. The far icon starts at x 950, well past
    // the window's edge at 540.
    EXPECT_EQ(EventSystem::RaycastTarget({60, 880}), &icon.Owner());
    EXPECT_NE(EventSystem::RaycastTarget({1000, 880}), &hidden);
}

// Window 540 wide from x 0, row 1080: the row's left edge rests between -540 and 0.
TEST_F(ButtonTest, ASnappingStripComesToRestOnAWholeStepAndMarksTheEdgesWithMoreBeyond) {
    auto [strip, row] = StripWithRow(1080);
    strip.SetSnapStep(100);
    SceneObject& left = Panel("MoreLeft", {10, 880}, {10, 10});
    SceneObject& right = Panel("MoreRight", {530, 880}, {10, 10});
    strip.SetEdgeMarkers(&left, &right);
    EXPECT_FALSE(left.ActiveSelf()) << "the row starts at its left end";
    EXPECT_TRUE(right.ActiveSelf());

    // Drags from x 300 by `by` pixels over `frames` frames, then `still` frames before letting go.
    const auto swipe = [&](float by, int frames, int still) {
        row.SetPosition({0, 880, 0});
        const int f = script.Frame();
        script.Press(f + 1, {300, 880});
        for (int i = 1; i <= frames; ++i)
            script.Move(f + 1 + i, {300 + by * static_cast<float>(i) / static_cast<float>(frames), 880});
        // The last move falls in frame f + 1 + frames. With `still` at 0 the release follows in
        // the very next frame and the row keeps its speed; with 10 the pointer has rested first.
        script.Release(f + 2 + frames + still, {300 + by, 880});
        bool settled = false;
        for (int i = 0; i < 120; ++i) {
            loop.RunFrame();
            settled = settled || strip.SettledThisFrame();
        }
        // Only a travel that is not a whole number of steps has to end in a glide: -140 leaves -40
        // and must settle, while -1500 leaves 0 and is excused.
        EXPECT_TRUE(settled || std::fmod(by, 100.0f) == 0.0f)
            << "a glide to the step ends in a settled frame";
        return row.Position().x;
    };
    EXPECT_FLOAT_EQ(swipe(-140, 4, 10), -100.0f) << "a drag held still rounds to the nearest step";
    EXPECT_FLOAT_EQ(swipe(-160, 4, 10), -200.0f);
    EXPECT_TRUE(left.ActiveSelf() && right.ActiveSelf()) << "mid-row, more lies beyond both edges";

    // Twelve moves of 10 pixels end at -120, which on its own would round to -100. Resting beyond
    // -200 must come from the speed at release; the steps between the two bounds are -300, -400
    // and -500.
    const float flung = swipe(-120, 12, 0);
    EXPECT_LT(flung, -200.0f) << "a fling glides on past where the finger let go";
    EXPECT_GT(flung, -540.0f);
    EXPECT_FLOAT_EQ(std::fmod(flung, 100.0f), 0.0f) << "and rests on a step";

    EXPECT_FLOAT_EQ(swipe(-1500, 2, 0), -540.0f) << "the far end is a resting place, step or not";
    EXPECT_TRUE(left.ActiveSelf());
    EXPECT_FALSE(right.ActiveSelf()) << "nothing more beyond the right edge";
}

TEST_F(ButtonTest, AnchorsPlaceRectanglesInTheirParent) {
    struct Case {
        Vec2 min, max, position, sizeDelta;
        ScreenRect expected;
    };
    // The canvas is 540 by 960 and the pivot is the centre, so the second case gives x = 540 - 60
    // - 50 = 430. Where the anchors span the width, sizeDelta is added to the spanned size: 540 -
    // 20 = 520.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {60, 30}, {100, 40}, {10, 10, 100, 40}},  // pivot offset from the top-left corner
        {{1, 1}, {1, 1}, {-60, -30}, {100, 40}, {430, 910, 100, 40}},  // from the bottom-right corner
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}, {170, 440, 200, 80}},
        {{0, 1}, {1, 1}, {0, -50}, {-20, 100}, {10, 860, 520, 100}},  // stretched along the bottom
    };
    for (const Case& c : cases) {
        SceneObject& object = scene.CreateObject("Anchored", &canvasObject);
        auto& rect = object.AddBehaviour<RectTransform>();
        rect.SetAnchors(c.min, c.max, c.position, c.sizeDelta);
        EXPECT_EQ(rect.Rect(), c.expected);
    }
    // A change of screen size lays anchored rectangles out again; moved ones stay where put until then.
    SceneObject& corner = scene.CreateObject("Corner", &canvasObject);
    auto& rect = corner.AddBehaviour<RectTransform>(Vec2{100, 40});
    rect.SetAnchor({1, 1}, {-60, -30});
    // Centred on the origin, the 100 wide rectangle starts at -50, and a layout at the same screen
    // size leaves it there. At 1080 by 1920 the anchor applies again: 1080 - 60 - 50 = 970.
    corner.SetPosition({0, 0, 0});
    canvas.Layout();
    EXPECT_FLOAT_EQ(rect.Rect().x, -50.0f);
    canvas.SetPixelSize(1080, 1920);
    canvas.Layout();
    EXPECT_EQ(rect.Rect(), (ScreenRect{970, 1870, 100, 40}));
}

// Laying out is skipped while nothing it depends on changed; each change that matters lays out again.
TEST_F(ButtonTest, LayoutRunsOnlyAfterAChangeThatMatters) {
    SceneObject& panel = Panel("Panel", {270, 480}, {200, 100});
    auto& panelRect = *panel.GetBehaviour<RectTransform>();
    SceneObject& corner = scene.CreateObject("Corner", &panel);
    auto& rect = corner.AddBehaviour<RectTransform>(Vec2{20, 10});
    rect.SetAnchor({1, 1}, {0, 0});
    loop.RunFrame(0.02);
    const auto passes = [&] { return canvas.LayoutPasses(); };
    std::uint64_t before = passes();
    loop.RunFrames(3);
    panel.SetPosition({100, 100, 0});  // moving does not lay out: anchors follow sizes only
    loop.RunFrame(0.02);
    EXPECT_EQ(passes(), before) << "frames that change nothing lay out nothing";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Captured by reference: one case fills it and the last destroys that object, so their order
    // matters. The corner likewise has to be inactive while its parent is resized.
    SceneObject* added = nullptr;
    const Case cases[] = {
        {"the parent's size",
         [&] {
             panelRect.SetSize({300, 100});
         }},
        {"a pivot",
         [&] {
             panelRect.SetPivot({0, 0});
         }},
        {"an object deactivated", [&] { corner.SetActive(false); }},
        {"a parent resized while its child was inactive",
         [&] {
             panelRect.SetSize({400, 200});
         }},
        {"an object activated", [&] { corner.SetActive(true); }},
        {"an object added", [&] { added = &scene.CreateObject("Added", &panel); }},
        {"an object destroyed", [&] { scene.Destroy(*added); }},
    };
    for (const Case& c : cases) {
        before = passes();
        c.change();
        loop.RunFrame(0.02);
        EXPECT_EQ(passes(), before + 1) << c.what;
    }
    // The corner was inactive when its parent grew; laid out again once it came back.
    const ScreenRect parent = panelRect.Rect();
    // The corner's pivot is its centre and its anchor offset is zero, so its centre has to sit on
    // the bottom-right corner of the resized parent.
    EXPECT_FLOAT_EQ(rect.Rect().x + rect.Rect().width * 0.5f, parent.x + parent.width);
    EXPECT_FLOAT_EQ(rect.Rect().y + rect.Rect().height * 0.5f, parent.y + parent.height);
}

}  // namespace
}  // namespace engine::test
