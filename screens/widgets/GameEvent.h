#pragma once
// An event asset shared by scenes: code or a wired event raises it, and every registered listener
// answers. It belongs to no scene and keeps its listener list for the whole run.
#include <vector>

namespace game {

class GameEventListener;

class GameEvent final {
public:
    GameEvent() = default;
    // Listeners still registered forget the event, so their later disabling does not reach it.
    ~GameEvent();
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Calls the listeners from the most recently registered to the first. A listener may
    // unregister itself while being called without making the walk skip another one; listeners
    // registered during the walk are first called at the next raise.
    void Raise();
    // The same listener may be registered more than once; it is then called once per entry.
    void RegisterListener(GameEventListener* listener);
    // Removes the first entry of the listener; nothing happens when it is absent.
    void UnregisterListener(GameEventListener* listener);

    const std::vector<GameEventListener*>& Listeners() const { return m_listeners; }

private:
    std::vector<GameEventListener*> m_listeners;
};

}  // namespace game
