#pragma once
// Owns the frame's input state and feeds it from a backend once a frame, in the loop's input phase
// (before the behaviours' Update). The state of the newest live system is engine::Input::Current();
// systems may be destroyed in any order.
#include <cstdint>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace engine {

class InputSystem {
public:
    explicit InputSystem(IInputBackend& backend);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    InputState& State() { return m_state; }
    IInputBackend& Backend() const { return *m_backend; }
    void SetBackend(IInputBackend& backend) { m_backend = &backend; }

    // Starts a new frame and feeds the backend's events.
    void Poll();
    // Polls in the loop's input phase until this system goes or attaches to another loop.
    void AttachTo(FrameLoop& loop);

private:
    InputState m_state;
    IInputBackend* m_backend;
    // Leaves the loop with this object; either may be destroyed first.
    FrameLoop::ScopedHook m_hook;
};

}  // namespace engine
