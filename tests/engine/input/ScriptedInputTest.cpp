/*
 * Checks how events queued for numbered frames turn into the pointer, touch and key state of each
 * frame. Actions are queued on a ScriptedInput, and each Poll of an InputSystem plays the next
 * frame, beginning with frame 0. The static Input functions then answer from the state of the
 * current system, so the tests count their polls to know which frame they look at. One test lets a
 * frame loop do the polling, and the last one calls InputState directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

struct FrameView {
    bool pressed, held, released;
    Vec2 pointer;
    int touches;
};

// Copies the answers out of Input, because the next Poll changes them.
FrameView Snapshot() {
    return {Input::PrimaryPressedThisFrame(), Input::PrimaryHeld(), Input::PrimaryReleasedThisFrame(),
            Input::PointerPosition(), Input::TouchCount()};
}

TEST(ScriptedInput, PressMoveAndReleaseLandOnTheirFrames) {
    ScriptedInput script;
    // Frame 3 has no action on purpose: the button must stay held and the pointer must stay at
    // {30, 40}.
    script.Move(0, {5, 5}).Press(1, {10, 20}).Move(2, {30, 40}).Release(4, {50, 60});
    InputSystem input(script);

    std::vector<FrameView> frames;
    // Six polls play frames 0 to 5, one more than the script uses, to show that the release and
    // the ended touch last for a single frame.
    for (int i = 0; i < 6; ++i) {
        input.Poll();
        frames.push_back(Snapshot());
    }
    struct Expected {
        bool pressed, held, released;
        Vec2 pointer;
        int touches;
    };
    const Expected expected[] = {
        {false, false, false, {5, 5}, 0},  // hovering moves the pointer only
        {true, true, false, {10, 20}, 1},
        {false, true, false, {30, 40}, 1},
        {false, true, false, {30, 40}, 1},
        {false, false, true, {50, 60}, 1},  // an ended touch is still seen in its last frame
        {false, false, false, {50, 60}, 0},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].pressed, expected[i].pressed);
        EXPECT_EQ(frames[i].held, expected[i].held);
        EXPECT_EQ(frames[i].released, expected[i].released);
        EXPECT_EQ(frames[i].pointer, expected[i].pointer);
        EXPECT_EQ(frames[i].touches, expected[i].touches);
    }
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptedInput, SystemsDestroyedOutOfOrderLeaveTheNewestLiveStateCurrent) {
    ScriptedInput script;
    // What Input answers from before this test builds any system; it must be back once all three
    // are gone.
    const InputState* before = &Input::Current();
    auto first = std::make_unique<InputSystem>(script);
    auto second = std::make_unique<InputSystem>(script);
    auto third = std::make_unique<InputSystem>(script);
    // The second system goes while the third is current, so nothing may change yet. When the third
    // goes too, the step back has to pass over the second and reach the first. Going back to
    // whatever was current when the third was built would leave Input pointing at a destroyed
    // state.
    second.reset();
    EXPECT_EQ(&Input::Current(), &third->State());
    third.reset();
    EXPECT_EQ(&Input::Current(), &first->State()) << "not the destroyed second system's state";
    first.reset();
    EXPECT_EQ(&Input::Current(), before);
}

TEST(ScriptedInput, TouchesKeepTheirFingerIdsAndPhases) {
    ScriptedInput script;
    // Calls without a number use the default finger, which goes down first and is the primary
    // pointer. Finger 7 joins in frame 1, moves in frame 2, and both are lifted in frame 3.
    script.Press(0, {1, 1}).Press(1, {2, 2}, 7).Move(2, {3, 3}, 7).Release(3, {3, 3}, 7).Release(3, {1, 1});
    InputSystem input(script);

    input.Poll();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    input.Poll();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The first finger has no event in this frame, so it moves from Began to Stationary by itself
    // and keeps index 0 when the second one joins.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::PrimaryPressedThisFrame()) << "a second finger is not the primary pointer";
    input.Poll();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{3, 3}));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{1, 1})) << "other fingers leave the pointer alone";
    input.Poll();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    // Both touches were still listed in the frame in which they ended; one poll later they are
    // gone, and even index 0 is out of range.
    input.Poll();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST(ScriptedInput, KeysReleasedCountForOneFrameAndDragsStepEvenly) {
    ScriptedInput script;
    // The key is released without ever having been pressed, and this must still count as a
    // release. The drag presses at {0, 0} in frame 2, moves by 90 / 3 = 30 in each of frames 3 to
    // 5 and lets go at {90, 0} in frame 6.
    script.ReleaseKey(1, Key::Escape).Drag(2, {0, 0}, {90, 0}, 3);
    InputSystem input(script);
    input.Poll();
    EXPECT_FALSE(Input::KeyReleasedThisFrame(Key::Escape));
    input.Poll();
    EXPECT_TRUE(Input::KeyReleasedThisFrame(Key::Escape));
    EXPECT_FALSE(input.State().KeyHeld(Key::Escape));
    input.Poll();  // frame 2: press at the start
    EXPECT_FALSE(Input::KeyReleasedThisFrame(Key::Escape));
    EXPECT_TRUE(Input::PrimaryPressedThisFrame());
    std::vector<float> xs;
    // These four polls play frames 3 to 6. The value 90 comes twice, once for the last move and
    // once for the release at the same place, so the last poll is also the one that reports the
    // release.
    for (int i = 0; i < 4; ++i) {
        input.Poll();
        xs.push_back(Input::PointerPosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{30, 60, 90, 90}));
    EXPECT_TRUE(Input::PrimaryReleasedThisFrame());
}

TEST(ScriptedInput, ActionsForFramesAlreadyPlayedAreRefused) {
    ScriptedInput script;
    InputSystem input(script);
    input.Poll();
    input.Poll();
    // Two polls have played frames 0 and 1, so an action for frame 1 could no longer take effect
    // and is refused with an exception instead of being lost.
    EXPECT_THROW(script.Press(1, {0, 0}), std::invalid_argument);
    script.Press(2, {4, 4});  // the next frame is still open
    input.Poll();
    EXPECT_TRUE(Input::PrimaryPressedThisFrame());
}

// Records what Update sees of the pointer.
class PressWatcher : public Behaviour {
public:
    // Adds a position for each frame with a press, so a press seen in two frames would show up as
    // two entries.
    void Update() override {
        if (Input::PrimaryPressedThisFrame()) pressedAt.push_back(Input::PointerPosition());
    }
    std::vector<Vec2> pressedAt;
};

TEST(ScriptedInput, BehavioursSeeTheFramesInputInUpdate) {
    Scene scene;
    Time time(Time::Mode::Virtual);
    FrameLoop loop(scene, time);
    ScriptedInput script;
    script.Tap(3, {100, 200});
    InputSystem input(script);
    // From here on the loop polls the input itself, and the test does not call Poll.
    input.AttachTo(loop);
    auto& watcher = scene.CreateObject("Watcher").AddBehaviour<PressWatcher>();
    // Plays frames 0 to 2, just short of the tap in frame 3. The next three frames include it, and
    // its press must be seen exactly once.
    loop.RunFrames(3);
    EXPECT_TRUE(watcher.pressedAt.empty());
    loop.RunFrames(3);
    EXPECT_EQ(watcher.pressedAt, (std::vector<Vec2>{{100, 200}}));
}

// A touch screen plays by the mouse's rules: the first finger down is the primary pointer until it
// is lifted, and a finger that goes down meanwhile never presses, moves or releases it.
TEST(InputState, TheFirstFingerDownHoldsThePrimaryPointerUntilLifted) {
    using Kind = InputEvent::Kind;
    // One event and what Snapshot must show in the frame that plays it.
    struct Step {
        const char* what;
        InputEvent event;
        bool pressed, held, released;
        Vec2 pointer;
    };
    // The steps build on each other, so their order matters. Finger 5 holds the primary pointer
    // until it is lifted; finger 6, still down at that moment, does not inherit it. With no
    // primary press, a move of pointer 0 shifts the position as a hover. Once finger 7 has
    // pressed, pointer 0 is the one that is ignored.
    const Step steps[] = {
        {"a first finger presses",
         InputEvent::Pointer(Kind::PointerDown, 5, {10, 10}),
         true,
         true,
         false,
         {10, 10}},
        {"a second finger does not",
         InputEvent::Pointer(Kind::PointerDown, 6, {20, 20}),
         false,
         true,
         false,
         {10, 10}},
        {"nor does it move the pointer",
         InputEvent::Pointer(Kind::PointerMove, 6, {25, 25}),
         false,
         true,
         false,
         {10, 10}},
        {"the first finger moves it",
         InputEvent::Pointer(Kind::PointerMove, 5, {12, 12}),
         false,
         true,
         false,
         {12, 12}},
        {"and releases it", InputEvent::Pointer(Kind::PointerUp, 5, {13, 13}), false, false, true, {13, 13}},
        {"a finger still down does not take over",
         InputEvent::Pointer(Kind::PointerMove, 6, {30, 30}),
         false,
         false,
         false,
         {13, 13}},
        {"nor does its release count",
         InputEvent::Pointer(Kind::PointerUp, 6, {30, 30}),
         false,
         false,
         false,
         {13, 13}},
        {"the mouse hovers",
         InputEvent::Pointer(Kind::PointerMove, 0, {40, 40}),
         false,
         false,
         false,
         {40, 40}},
        {"a finger on its own presses",
         InputEvent::Pointer(Kind::PointerDown, 7, {50, 50}),
         true,
         true,
         false,
         {50, 50}},
        {"the mouse under it does not",
         InputEvent::Pointer(Kind::PointerDown, 0, {60, 60}),
         false,
         true,
         false,
         {50, 50}},
        {"nor does the mouse's move",
         InputEvent::Pointer(Kind::PointerMove, 0, {61, 61}),
         false,
         true,
         false,
         {50, 50}},
        {"nor its release", InputEvent::Pointer(Kind::PointerUp, 0, {61, 61}), false, true, false, {50, 50}},
    };
    ScriptedInput script;
    // Step n is put on frame n, so each Poll in the loop below plays exactly the step it is
    // compared with.
    for (int frame = 0; frame < static_cast<int>(std::size(steps)); ++frame)
        script.Add(frame, steps[frame].event);
    InputSystem input(script);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        input.Poll();
        const FrameView seen = Snapshot();
        EXPECT_EQ(seen.pressed, step.pressed);
        EXPECT_EQ(seen.held, step.held);
        EXPECT_EQ(seen.released, step.released);
        EXPECT_EQ(seen.pointer, step.pointer);
    }
}

TEST(InputState, AMissedReleaseDoesNotLeaveTheNextPressUnseen) {
    InputState state;
    state.PointerDown(0, {1, 1});
    state.BeginFrame();
    // The finger already counts as down, so this is neither a new press nor a second touch.
    state.PointerDown(0, {2, 2});  // a second down without an up
    EXPECT_FALSE(state.PrimaryPressedThisFrame());
    EXPECT_EQ(state.TouchCount(), 1);
    // Once the finger is really lifted and a new frame has begun, the next down has to count as a
    // press again.
    state.PointerUp(0, {2, 2});
    state.BeginFrame();
    state.PointerDown(0, {3, 3});
    EXPECT_TRUE(state.PrimaryPressedThisFrame());
    state.Reset();
    EXPECT_FALSE(state.PrimaryHeld());
    EXPECT_EQ(state.TouchCount(), 0);
    // Reset lets go of the button and the touches but leaves the pointer at its last place.
    EXPECT_EQ(state.PointerPosition(), (Vec2{3, 3}));
}

}  // namespace
}  // namespace engine
