#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "input/DragAndDrop.h"
#include "tests/input/InputScene.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec3;

class DragAndDropTest : public testing::InputScene {
protected:
    static constexpr Vec3 kStart{100, 500, 0};

    void SetUp() override { Build(); }

    // A draggable element of 80 x 80 pixels centred on kStart.
    DragAndDrop& Element(float dampingSpeed = DragAndDrop::DEFAULT_DAMPING_SPEED) {
        auto& object = Scene().CreateObject("Icon", Scene().FindObject("Canvas"));
        object.AddBehaviour<engine::RectTransform>(Vec2{80, 80});
        object.SetPosition(kStart);
        object.AddBehaviour<engine::Image>();
        auto& drag = object.AddBehaviour<DragAndDrop>();
        drag.SetDampingSpeed(dampingSpeed);
        return drag;
    }

    // Presses on the element and moves the pointer to `to` in one step: the move that starts the
    // drag is its first drag step.
    void StartDrag(Vec2 to) {
        Script().Press(Script().Frame(), kStart.XY()).Move(Script().Frame() + 1, to);
        Frames(2);
    }
};

TEST_F(DragAndDropTest, TheElementLagsBehindThePointerAndComesToRestOnIt) {
    auto& drag = Element();
    const Vec2 to{300, 500};
    StartDrag(to);
    const float firstX = drag.Owner().Position().x;
    EXPECT_GT(firstX, kStart.x) << "moved toward the pointer";
    EXPECT_LT(firstX, to.x) << "but lags behind it";
    EXPECT_NE(drag.Velocity(), Vec3{}) << "the follow carries a velocity to the next step";

    // The pointer wobbles on the spot: every drag step pulls the element closer, never past it.
    float previousX = firstX;
    for (int i = 0; i < 30; ++i) {
        Script().Move(Script().Frame(), {to.x, to.y + ((i % 2 == 0) ? 0.001f : 0.0f)});
        Frames(1);
        const float x = drag.Owner().Position().x;
        EXPECT_GE(x, previousX);
        EXPECT_LE(x, to.x);
        previousX = x;
    }
    EXPECT_NEAR(drag.Owner().Position().x, to.x, 0.01f);
    EXPECT_NEAR(drag.Owner().Position().y, to.y, 0.01f);
    EXPECT_EQ(drag.Owner().Position().z, kStart.z) << "stays on its rectangle's plane";
}

TEST_F(DragAndDropTest, ALongerSmoothingTimeLagsFurther) {
    auto& quick = Element(0.05f);
    StartDrag({300, 500});
    const float quickX = quick.Owner().Position().x;
    Script().Release(Script().Frame(), {300, 500});
    Frames(1);
    quick.Owner().SetActive(false);

    auto& slow = Element(0.5f);
    StartDrag({300, 500});
    EXPECT_LT(slow.Owner().Position().x, quickX);
    EXPECT_GT(slow.Owner().Position().x, kStart.x);
}

TEST_F(DragAndDropTest, EndingTheDragLeavesTheElementWhereTheLastStepPutIt) {
    auto& drag = Element();
    StartDrag({300, 500});
    const Vec3 atRelease = drag.Owner().Position();
    Script().Release(Script().Frame(), {300, 500});
    Frames(5);
    EXPECT_EQ(drag.Owner().Position(), atRelease);
}

TEST_F(DragAndDropTest, AnElementWithoutARectangleIsNotMoved) {
    // The handle catches the pointer; its parent, which has no rectangle of its own, gets the drag.
    auto& holder = Scene().CreateObject("Holder", Scene().FindObject("Canvas"));
    holder.AddBehaviour<DragAndDrop>();
    auto& handle = Scene().CreateObject("Handle", &holder);
    handle.AddBehaviour<engine::RectTransform>(Vec2{80, 80});
    handle.SetPosition(kStart);
    handle.AddBehaviour<engine::Image>();
    StartDrag({300, 500});
    EXPECT_EQ(holder.Position(), Vec3{});
    EXPECT_EQ(handle.Position(), kStart);
}

}  // namespace
}  // namespace game
