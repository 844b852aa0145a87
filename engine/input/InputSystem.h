#pragma once
// Owns the frame's input state and feeds it from a backend once a frame, in the loop's input phase
// (before the behaviours' Update). While it lives, its state is engine::Input::Current().
#include <cstdint>
#include <memory>

#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace engine {

class FrameLoop;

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
    // Polls in the loop's input phase, for this system's lifetime (the loop must outlive it).
    void AttachTo(FrameLoop& loop);

private:
    InputState m_state;
    IInputBackend* m_backend;
    FrameLoop* m_loop = nullptr;
    std::uint64_t m_hook = 0;
    // Hooks left in the loop check this, so the loop may outlive this object (or die before it).
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
    InputState* m_previous = nullptr;
};

}  // namespace engine
