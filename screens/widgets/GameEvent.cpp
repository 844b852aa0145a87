#include "screens/widgets/GameEvent.h"

#include <algorithm>

#include "screens/widgets/GameEventListener.h"

namespace game {

GameEvent::~GameEvent() {
    for (GameEventListener* listener : m_listeners) listener->ForgetEvent(this);
}

void GameEvent::Raise() {
    for (std::size_t i = m_listeners.size(); i-- > 0;) {
        // A response that removed several listeners can leave the index past the end.
        if (i >= m_listeners.size()) continue;
        m_listeners[i]->OnEventRaised();
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) { m_listeners.push_back(listener); }

void GameEvent::UnregisterListener(GameEventListener* listener) {
    auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end()) m_listeners.erase(found);
}

}  // namespace game
