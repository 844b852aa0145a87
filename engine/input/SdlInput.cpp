/*
 * Translates SDL's event queue into the engine's own input events. Poll empties the queue, maps
 * keys, windows, mouse and fingers to InputEvent values and passes them to Feed in the order SDL
 * queued them. Mouse and finger positions end up in the same scaled coordinates, though SDL
 * reports the first in pixels and the second as shares of an area. PollCloseOnly drains the same
 * queue but keeps only a request to quit, so an event taken by one is gone for the other.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

namespace engine {

namespace {

// The back key of Android counts as Escape, so both reach the game as one key. A key without a
// case still produces an event, as Other.
Key FromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::Other;
    }
}

// SDL numbers touch fingers with large ids; the mouse keeps 0, fingers get 1 + a small slot.
int FingerSlot(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0xffff); }

// What a finger's position, normalised by SDL, is a share of: the renderer's logical screen when it
// has one (SDL then normalises to the letterboxed screen, as it turns the mouse's positions into
// logical pixels), else the window.
Vec2 FingerArea(Uint32 windowId) {
    // The event's window may be unknown, so the window under the mouse and then the one with the
    // keyboard stand in for it. With none of them there is no size to scale by.
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) window = SDL_GetMouseFocus();
    if (window == nullptr) window = SDL_GetKeyboardFocus();
    if (window == nullptr) return {};
    int width = 0;
    int height = 0;
    // SDL reports a logical size of 0 by 0 when none was set, and the sizes also stay 0 without a
    // renderer; both cases fall through to the window's size.
    if (SDL_Renderer* renderer = SDL_GetRenderer(window)) SDL_RenderGetLogicalSize(renderer, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetWindowSize(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

bool HasInputFocus(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // A window that no longer exists counts as unfocused.
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

}  // namespace

void SdlInput::Poll(InputState& state) {
    using Kind = InputEvent::Kind;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                // A quit does not end the loop: events queued behind it are still fed in this
                // poll.
                Feed(InputEvent::Of(Kind::Close), state);
                break;
            case SDL_WINDOWEVENT:
                // A hidden window (a browser tab in the background) has lost its player as surely as
                // one without focus; shown again, it plays on only if it also has the focus.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    Feed(InputEvent::Of(Kind::FocusLost), state);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           (event.window.event == SDL_WINDOWEVENT_SHOWN &&
                            HasInputFocus(event.window.windowID))) {
                    Feed(InputEvent::Of(Kind::FocusGained), state);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also reports touches as mouse events under this special id. The finger cases
                // below handle those touches, so letting them through here would feed each press
                // twice.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                const Vec2 at{static_cast<float>(event.button.x) * m_scaleX,
                              static_cast<float>(event.button.y) * m_scaleY};
                Feed(InputEvent::Pointer(
                         event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                         InputState::kPrimaryFinger, at),
                     state);
                break;
            }
            case SDL_MOUSEMOTION:
                // The same filter as for buttons. Motion is fed whether or not a button is held.
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                Feed(InputEvent::Pointer(Kind::PointerMove, InputState::kPrimaryFinger,
                                         {static_cast<float>(event.motion.x) * m_scaleX,
                                          static_cast<float>(event.motion.y) * m_scaleY}),
                     state);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Vec2 area = FingerArea(event.tfinger.windowID);
                // A share of 0.5 across an area 800 wide is 400, which is then scaled just as a
                // mouse position would be.
                const Vec2 at{event.tfinger.x * area.x * m_scaleX, event.tfinger.y * area.y * m_scaleY};
                const Kind kind = event.type == SDL_FINGERDOWN     ? Kind::PointerDown
                                  : event.type == SDL_FINGERMOTION ? Kind::PointerMove
                                                                   : Kind::PointerUp;
                Feed(InputEvent::Pointer(kind, FingerSlot(event.tfinger.fingerId), at), state);
                break;
            }
            case SDL_KEYDOWN:
                // A held key makes the system send repeated downs; only the first is fed.
                if (event.key.repeat == 0)
                    Feed(InputEvent::OfKey(Kind::KeyDown, FromSdl(event.key.keysym.sym)), state);
                break;
            case SDL_KEYUP:
                Feed(InputEvent::OfKey(Kind::KeyUp, FromSdl(event.key.keysym.sym)), state);
                break;
            default:
                break;
        }
    }
}

// Sets the closed flag directly instead of going through Feed, as there is no input state to
// update here. Key and pointer events found in the queue are dropped and do not show up in a later
// Poll.
void SdlInput::PollCloseOnly() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) m_closed = true;
    }
}

}  // namespace engine
