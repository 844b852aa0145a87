/*
 * Each Update polls the current frame's input and keeps nothing between frames.
 */
#include "screens/helpers/InputEvents.h"

namespace game {

void EventOnKeyCode::Update() {
    if (engine::Input::KeyReleasedThisFrame(m_keyCode)) m_wiredEvent.Invoke();
}

void EventOnTouch::Update() {
    if (engine::Input::PrimaryPressedThisFrame()) m_wiredEvent.Invoke();
}

}  // namespace game
