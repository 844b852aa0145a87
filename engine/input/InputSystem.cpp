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
    m_hook = loop.AddScopedHook(FrameLoop::Phase::Input, [this] { Poll(); });
}

}  // namespace engine
