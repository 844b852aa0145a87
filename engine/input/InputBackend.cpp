/*
 * Applies one input event at a time: the observer sees it first, then pointer and key events
 * change the given state, while focus and close events turn into app lifecycle notifications.
 */
#include "engine/input/InputBackend.h"

#include "engine/platform/AppLifecycle.h"

namespace engine {

void IInputBackend::Feed(const InputEvent& event, InputState& state) {
    using Kind = InputEvent::Kind;
    if (m_observer) m_observer(event);
    switch (event.kind) {
        case Kind::PointerDown:
            state.PointerDown(event.fingerId, event.position);
            break;
        case Kind::PointerMove:
            state.PointerMove(event.fingerId, event.position);
            break;
        case Kind::PointerUp:
            state.PointerUp(event.fingerId, event.position);
            break;
        case Kind::KeyDown:
            state.KeyDown(event.key);
            break;
        case Kind::KeyUp:
            state.KeyUp(event.key);
            break;
        case Kind::FocusLost:
            // A release that happens while the focus is away may not be fed here, so held keys and
            // touches are dropped before the pause is announced, or they could stay held.
            state.Reset();
            AppLifecycle::NotifyPaused(true);
            break;
        case Kind::FocusGained:
            AppLifecycle::NotifyPaused(false);
            break;
        case Kind::Close:
            // The quit is announced once, however often the window is closed.
            if (!m_quit) {
                m_quit = true;
                AppLifecycle::NotifyQuitting();
            }
            break;
    }
}

}  // namespace engine
