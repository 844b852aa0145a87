#pragma once
// Answers an event asset with a wired event, for exactly as long as it is enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"

namespace game {

class GameEvent;

class GameEventListener final : public engine::Behaviour {
public:
    explicit GameEventListener(GameEvent* event) : m_event(event) {}

    GameEvent* Event() const { return m_event; }
    engine::WiredEvent<>& Response() { return m_response; }

    void OnEventRaised();
    // Called by an event that goes away while this listener is registered with it.
    void ForgetEvent(const GameEvent* event);

    void OnEnable() override;
    void OnDisable() override;

private:
    GameEvent* m_event;
    engine::WiredEvent<> m_response;
};

}  // namespace game
