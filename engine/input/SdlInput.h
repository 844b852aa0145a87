#pragma once
// Input from SDL events: the mouse is finger 0, touch-screen fingers follow with their own ids.
// Window focus and close are passed on as the app's pause and quit notifications.
#include "engine/input/InputBackend.h"

namespace engine {

class SdlInput final : public IInputBackend {
public:
    // Scale from window coordinates to the logical screen (for a window smaller than the screen).
    explicit SdlInput(float scaleX = 1.0f, float scaleY = 1.0f) : m_scaleX(scaleX), m_scaleY(scaleY) {}
    void Poll(InputState& state) override;
    // True once the window was closed.
    bool QuitRequested() const { return m_quit; }

private:
    float m_scaleX;
    float m_scaleY;
    bool m_quit = false;
};

}  // namespace engine
