#pragma once
// Input from SDL events: the mouse is finger 0, touch-screen fingers follow with their own ids, in
// the same logical pixels as the mouse. Window focus (a hidden window has none) and close are fed as
// events too (see IInputBackend::Feed).
#include "engine/input/InputBackend.h"

namespace engine {

class SdlInput final : public IInputBackend {
public:
    // Scale from window coordinates to the logical screen (for a window smaller than the screen).
    explicit SdlInput(float scaleX = 1.0f, float scaleY = 1.0f) : m_scaleX(scaleX), m_scaleY(scaleY) {}
    void Poll(InputState& state) override;
    // Drains the window's events and keeps only whether it was closed (ClosedWhileIgnoring), for a
    // window whose input comes from elsewhere (a replay): nothing is fed or announced.
    void PollCloseOnly();
    bool ClosedWhileIgnoring() const { return m_closed; }

private:
    float m_scaleX;
    float m_scaleY;
    bool m_closed = false;
};

}  // namespace engine
