#pragma once
// A source of input events. Once per frame the input system starts a new frame on the state and
// asks the backend to feed what happened since the last frame. Backends hand every event to Feed,
// which shows it to the observer (a recorder) and applies it: pointer and key events to the state,
// focus changes and the window's close as the app's pause and quit notifications.
#include <functional>

#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"

namespace engine {

class IInputBackend {
public:
    using Observer = std::function<void(const InputEvent&)>;

    virtual ~IInputBackend() = default;
    virtual void Poll(InputState& state) = 0;

    // Sees every event this backend feeds, before it is applied; an empty observer removes it.
    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // True once a Close event was fed.
    bool QuitRequested() const { return m_quit; }

protected:
    void Feed(const InputEvent& event, InputState& state);

private:
    Observer m_observer;
    bool m_quit = false;
};

}  // namespace engine
