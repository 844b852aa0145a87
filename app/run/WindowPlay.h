#pragma once
// A run in a window: the window's events are the player's input (a replayed run reads only the
// window's close from them), closing the window ends the run, and where the display does not wait
// for vsync the frames are held to its rate.
#include <optional>

#include "engine/core/FrameLoop.h"
#include "engine/core/FramePacer.h"
#include "engine/input/SdlInput.h"

namespace engine {
class EngineServices;
}

namespace game {

class WindowPlay {
public:
    // What the window's events are for: the player's input, only the window's close (a replay
    // brings the input), or nothing (a caller's input backend). Needs the services' window.
    enum class Events { PlayerInput, CloseOnly, Unread };

    // `paced`: this program holds the frames to the display's rate where vsync does not (a browser
    // page's animation callback paces them itself).
    WindowPlay(engine::EngineServices& services, Events events, bool paced = true);
    WindowPlay(const WindowPlay&) = delete;
    WindowPlay& operator=(const WindowPlay&) = delete;

private:
    std::optional<engine::SdlInput> m_input;
    std::optional<engine::FramePacer> m_pacer;
    engine::FrameLoop::ScopedHook m_pacing;
    engine::FrameLoop::ScopedHook m_closeCheck;
};

}  // namespace game
