#include "engine/input/InputSystem.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/LiveInstances.h"

namespace engine {

namespace {
// What Input::Current() was before the first live system; it comes back when the last one goes.
InputState* s_stateBeforeSystems = nullptr;
}  // namespace

InputSystem::InputSystem(IInputBackend& backend) : m_backend(&backend) {
    if (LiveInstances<InputSystem>::Current() == nullptr) s_stateBeforeSystems = &Input::Current();
    LiveInstances<InputSystem>::MakeCurrent(*this);
    Input::SetCurrent(&m_state);
}

InputSystem::~InputSystem() {
    LiveInstances<InputSystem>::Remove(*this);
    if (&Input::Current() != &m_state) return;
    InputSystem* newest = LiveInstances<InputSystem>::Current();
    Input::SetCurrent(newest != nullptr ? &newest->m_state : s_stateBeforeSystems);
}

void InputSystem::Poll() {
    m_state.BeginFrame();
    m_backend->Poll(m_state);
}

void InputSystem::AttachTo(FrameLoop& loop) {
    m_hook = loop.AddScopedHook(FrameLoop::Phase::Input, [this] { Poll(); });
}

}  // namespace engine
