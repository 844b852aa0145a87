/*
 * Turns the pointer and key events fed between two BeginFrame calls into the state of one frame. A
 * finger takes the primary role when it goes down while no other has it, and gives it up in
 * PointerUp; the touch list is kept separately from that role. Pressed, released and ended edges
 * last until the next BeginFrame, while held keys and the held primary pointer carry over.
 * Input::Current() hands out the installed state or a shared empty one.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void InputState::BeginFrame() {
    // Ended touches must go before the loop below, which would otherwise relabel them Stationary
    // and keep them in the list.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& touch : m_touches) touch.phase = TouchPhase::Stationary;
    m_primaryPressed = false;
    m_primaryReleased = false;
    m_keysReleased.clear();
}

// The result points into m_touches, so it is good only until a touch is added or erased.
Touch* InputState::Find(int fingerId) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    return it == m_touches.end() ? nullptr : &*it;
}

const Touch* InputState::FindTouch(int fingerId) const {
    return const_cast<InputState*>(this)->Find(fingerId);
}

void InputState::PointerDown(int fingerId, Vec2 position) {
    if (!m_primaryFinger) {
        m_primaryFinger = fingerId;
        m_primaryPressed = true;
        m_primaryHeld = true;
    }
    if (m_primaryFinger == fingerId) m_pointer = position;
    if (Touch* touch = Find(fingerId); touch != nullptr && touch->phase != TouchPhase::Ended) {
        // A second down without an up (a lost event): treat it as a move.
        touch->position = position;
        touch->phase = TouchPhase::Moved;
        return;
    }
    // Only an Ended touch of this finger can be left here, from a lift earlier in the same frame.
    // Dropping it keeps one entry per finger, and the new touch goes to the end of the list.
    std::erase_if(m_touches, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    m_touches.push_back({fingerId, position, TouchPhase::Began});
}

void InputState::PointerMove(int fingerId, Vec2 position) {
    // The mouse also moves the pointer while nothing is pressed (hovering).
    const bool hovering = !m_primaryFinger && fingerId == kPrimaryFinger;
    if (m_primaryFinger == fingerId || hovering) m_pointer = position;
    if (Touch* touch = Find(fingerId); touch != nullptr && touch->phase != TouchPhase::Ended) {
        touch->position = position;
        // A touch that began this frame keeps reporting Began for the frame.
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    }
}

void InputState::PointerUp(int fingerId, Vec2 position) {
    if (m_primaryFinger == fingerId) {
        m_pointer = position;
        m_primaryReleased = true;
        m_primaryHeld = false;
        m_primaryFinger.reset();
    }
    if (Touch* touch = Find(fingerId)) {
        touch->position = position;
        touch->phase = TouchPhase::Ended;
    }
}

void InputState::KeyDown(Key key) {
    if (!KeyHeld(key)) m_keysHeld.push_back(key);
}

void InputState::KeyUp(Key key) {
    std::erase(m_keysHeld, key);
    // A release counts even for a key that was not held, but is listed once per frame.
    if (!KeyReleasedThisFrame(key)) m_keysReleased.push_back(key);
}

const Touch& InputState::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) throw std::out_of_range("Touch index out of range");
    return m_touches[static_cast<std::size_t>(index)];
}

bool InputState::KeyHeld(Key key) const { return std::ranges::find(m_keysHeld, key) != m_keysHeld.end(); }

bool InputState::KeyReleasedThisFrame(Key key) const {
    return std::ranges::find(m_keysReleased, key) != m_keysReleased.end();
}

void InputState::Reset() {
    // The assignment below clears every member, so the position is carried across it.
    const Vec2 pointer = m_pointer;
    *this = InputState{};
    m_pointer = pointer;
}

namespace Input {
namespace {
InputState* s_current = nullptr;
InputState& Empty() {
    static InputState empty;
    return empty;
}
}  // namespace

InputState& Current() { return s_current != nullptr ? *s_current : Empty(); }
void SetCurrent(InputState* state) { s_current = state; }
}  // namespace Input

}  // namespace engine
