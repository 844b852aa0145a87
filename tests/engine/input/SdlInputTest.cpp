/*
 * Checks how SdlInput turns SDL's events into InputState and AppLifecycle notices. The tests push
 * hand-made events into SDL's queue, let Poll drain it, and then look at the state, the notices or
 * what an observer was told. Events come back in the order they were pushed, so several can be
 * queued for one Poll. The fixture starts SDL's event subsystem before each test and shuts it down
 * afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/SdlInput.h"
#include "engine/platform/AppLifecycle.h"

namespace engine {
namespace {

// SDL's event queue works without a display; events pushed here come back through Poll.
class SdlInputTest : public ::testing::Test {
protected:
    // Only notes whether SDL started, because a fatal assertion cannot be used in a constructor;
    // tests check the flag themselves.
    SdlInputTest() { started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }
    ~SdlInputTest() override {
        // SDL counts the starts of each subsystem, so a quit without a successful start would take
        // away one that belongs to other code.
        if (started) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // SDL_Event is a union in which motion and button events keep their fields in different
    // members, so the type decides which one is filled. The default "which" of 0 stands for a real
    // mouse and not for one that SDL makes up from touches.
    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.which = which;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&event);
    }
    bool started = false;
};

TEST_F(SdlInputTest, TheMouseIsTheFirstFingerAndSynthesisedTouchMiceAreIgnored) {
    ASSERT_TRUE(started) << SDL_GetError();
    // With a scale of 0.5 both ways, the press at window position 200, 400 lands at 100, 200.
    SdlInput backend(0.5f, 0.5f);
    InputState state;
    PushMouse(SDL_MOUSEMOTION, 100, 100);
    PushMouse(SDL_MOUSEBUTTONDOWN, 200, 400);
    // This press carries the id SDL gives to mouse events made from touches. The checks below
    // expect no trace of it: the pointer stays at the real press and there is one touch.
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    state.BeginFrame();
    backend.Poll(state);
    EXPECT_TRUE(state.PrimaryPressedThisFrame());
    EXPECT_EQ(state.PointerPosition(), (Vec2{100, 200})) << "window pixels scaled to the screen";
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).fingerId, 0);

    PushMouse(SDL_MOUSEBUTTONUP, 220, 400);
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    state.BeginFrame();
    backend.Poll(state);
    EXPECT_TRUE(state.PrimaryReleasedThisFrame());
    EXPECT_TRUE(state.KeyReleasedThisFrame(Key::Escape));
}

// A finger on a window whose renderer shows a logical screen (letterboxed when the shapes differ)
// lands where the mouse would: in the screen's logical pixels, the first finger as the primary
// pointer.
TEST_F(SdlInputTest, FingersLandInTheLogicalScreenAndTheFirstIsThePrimaryPointer) {
    // The dummy driver creates windows without a display. The hint has to be set before the video
    // subsystem starts, as the driver is chosen then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    struct Case {
        const char* what;
        int windowWidth, windowHeight;
        float fingerX, fingerY;  // normalised to the window, as SDL reports them
        Vec2 expected;
    };
    // In the first case the scale is 270 / 540 = 0.5, and the finger at 135, 120 in the window
    // becomes 270, 240. In the second the scale is 480 / 960 = 0.5, so the picture is 270 wide
    // with bars of 135 at each side. The finger is at 0.375 * 540 = 202.5, which gives (202.5 -
    // 135) / 0.5 = 135, and 240 / 0.5 = 480 downwards.
    const Case cases[] = {
        {"a window half the screen's size", 270, 480, 0.5f, 0.25f, {270, 240}},
        {"a wide window, bars left and right", 540, 480, 0.375f, 0.5f, {135, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, c.windowWidth, c.windowHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_RenderSetLogicalSize(renderer, 540, 960), 0);
        SdlInput backend;
        InputState state;
        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        // Ties the finger to this window, whose renderer holds the logical size that the position
        // must be worked out from.
        finger.tfinger.windowID = SDL_GetWindowID(window);
        // Not 0, to show that the first finger becomes the primary pointer whatever id SDL gives
        // it.
        finger.tfinger.fingerId = 41;
        finger.tfinger.x = c.fingerX;
        finger.tfinger.y = c.fingerY;
        SDL_PushEvent(&finger);
        state.BeginFrame();
        backend.Poll(state);
        EXPECT_TRUE(state.PrimaryPressedThisFrame());
        EXPECT_NEAR(state.PointerPosition().x, c.expected.x, 0.5f);
        EXPECT_NEAR(state.PointerPosition().y, c.expected.y, 0.5f);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdlInputTest, ClosingTheWindowIsTheAppsQuitAndFocusItsPause) {
    ASSERT_TRUE(started) << SDL_GetError();
    SdlInput backend;
    InputState state;
    int quits = 0;
    std::vector<bool> pauses;
    auto quitting = AppLifecycle::Quitting().Add([&] { ++quits; });
    auto paused = AppLifecycle::Paused().Add([&](bool p) { pauses.push_back(p); });
    // A recorder sees the same events, in the order they came.
    std::vector<InputEvent::Kind> seen;
    backend.SetObserver([&](const InputEvent& event) { seen.push_back(event.kind); });

    // The press and the loss of focus are drained by the same Poll, in this order, so the press is
    // first taken in and then dropped.
    PushMouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    backend.Poll(state);
    EXPECT_FALSE(state.PrimaryHeld()) << "a press is forgotten when focus goes";
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Two quit events reach the app as one Quitting notice, while the observer is still told of
    // both, as the two Close entries at the end show.
    SDL_PushEvent(&quit);
    backend.Poll(state);
    EXPECT_TRUE(backend.QuitRequested());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    using Kind = InputEvent::Kind;
    EXPECT_EQ(seen, (std::vector<Kind>{Kind::PointerDown, Kind::FocusLost, Kind::FocusGained, Kind::Close,
                                       Kind::Close}));
}

}  // namespace
}  // namespace engine
