#pragma once
// Wired events answering input, checked once a frame after input is read.
#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"
#include "engine/input/InputState.h"

namespace game {

// Fires in every frame in which its key was released (holding it does nothing).
class EventOnKeyCode final : public engine::Behaviour {
public:
    explicit EventOnKeyCode(engine::Key keyCode = engine::Key::Space) : m_keyCode(keyCode) {}

    engine::Key KeyCode() const { return m_keyCode; }
    engine::WiredEvent<>& WiredEvent() { return m_wiredEvent; }

    void Update() override;

private:
    engine::Key m_keyCode;
    engine::WiredEvent<> m_wiredEvent;
};

// Fires in every frame in which the primary pointer (the first finger) was pressed, on the
// interface or the battlefield alike.
class EventOnTouch final : public engine::Behaviour {
public:
    engine::WiredEvent<>& WiredEvent() { return m_wiredEvent; }

    void Update() override;

private:
    engine::WiredEvent<> m_wiredEvent;
};

}  // namespace game
