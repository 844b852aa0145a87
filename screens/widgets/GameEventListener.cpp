/*
 * Enabling adds the listener to the event's list, disabling takes it out, and a raise ends in the
 * wired response.
 */
#include "screens/widgets/GameEventListener.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "screens/widgets/GameEvent.h"

namespace game {

void GameEventListener::OnEventRaised() { m_response.Invoke(); }

void GameEventListener::ForgetEvent(const GameEvent* event) {
    // A call from an event other than the current one changes nothing.
    if (m_event == event) m_event = nullptr;
}

void GameEventListener::OnEnable() {
    if (m_event == nullptr) {
        engine::Log::Error("GameEventListener on '" + Owner().Name() + "' has no event to listen to");
        // The listener stays enabled but unregistered, which is why OnDisable checks for null too.
        return;
    }
    m_event->RegisterListener(this);
}

void GameEventListener::OnDisable() {
    if (m_event != nullptr) m_event->UnregisterListener(this);
}

}  // namespace game
