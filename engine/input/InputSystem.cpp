#include "engine/input/InputSystem.h"

#include "engine/core/FrameLoop.h"

namespace engine {

InputSystem::InputSystem(IInputBackend& backend) : m_backend(&backend), m_previous(&Input::Current()) {
    Input::SetCurrent(&m_state);
}

InputSystem::~InputSystem() {
    if (&Input::Current() == &m_state) Input::SetCurrent(m_previous);
}

void InputSystem::Poll() {
    m_state.BeginFrame();
    m_backend->Poll(m_state);
}

void InputSystem::AttachTo(FrameLoop& loop) {
    if (m_loop != nullptr) m_loop->RemoveHook(m_hook);
    m_loop = &loop;
    m_hook = loop.AddHook(FrameLoop::Phase::Input, [this, alive = std::weak_ptr<char>(m_alive)] {
        if (alive.expired()) return;
        Poll();
    });
}

}  // namespace engine
