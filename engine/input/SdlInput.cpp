#include "engine/input/SdlInput.h"

#include <SDL.h>

#include "engine/platform/AppLifecycle.h"

namespace engine {

namespace {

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

}  // namespace

void SdlInput::Poll(InputState& state) {
    int width = 0;
    int height = 0;
    SDL_Window* window = SDL_GetMouseFocus();
    if (window == nullptr) window = SDL_GetKeyboardFocus();
    if (window != nullptr) SDL_GetWindowSize(window, &width, &height);

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                if (!m_quit) {
                    m_quit = true;
                    AppLifecycle::NotifyQuitting();
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    state.Reset();
                    AppLifecycle::NotifyPaused(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    AppLifecycle::NotifyPaused(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    state.PointerDown(0, {static_cast<float>(event.button.x) * m_scaleX,
                                          static_cast<float>(event.button.y) * m_scaleY});
                } else {
                    state.PointerUp(0, {static_cast<float>(event.button.x) * m_scaleX,
                                        static_cast<float>(event.button.y) * m_scaleY});
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                state.PointerMove(0, {static_cast<float>(event.motion.x) * m_scaleX,
                                      static_cast<float>(event.motion.y) * m_scaleY});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are normalised to the window.
                const Vec2 at{event.tfinger.x * static_cast<float>(width) * m_scaleX,
                              event.tfinger.y * static_cast<float>(height) * m_scaleY};
                const int id = FingerSlot(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN) state.PointerDown(id, at);
                if (event.type == SDL_FINGERMOTION) state.PointerMove(id, at);
                if (event.type == SDL_FINGERUP) state.PointerUp(id, at);
                break;
            }
            case SDL_KEYDOWN:
                if (event.key.repeat == 0) state.KeyDown(FromSdl(event.key.keysym.sym));
                break;
            case SDL_KEYUP:
                state.KeyUp(FromSdl(event.key.keysym.sym));
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
