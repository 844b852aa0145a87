/*
 * Turns scripted gestures into single input events and hands them to Feed as polls are counted.
 * The gesture methods build on Add, which keeps the waiting actions in frame order. Poll walks
 * that list with a cursor that moves only forward, and the poll count decides what is due.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

ScriptedInput& ScriptedInput::Add(int frame, const InputEvent& event) {
    if (frame < m_frame) {
        throw std::invalid_argument("Scripted input added for frame " + std::to_string(frame) +
                                    ", which has already been played");
    }
    // The search starts at the cursor, so a new action never lands among those already fed. Upper
    // bound puts it behind others of its frame, which keeps the order of adding.
    auto at = std::upper_bound(m_actions.begin() + static_cast<std::ptrdiff_t>(m_next), m_actions.end(),
                               frame, [](int f, const Action& a) { return f < a.frame; });
    m_actions.insert(at, Action{frame, event});
    return *this;
}

ScriptedInput& ScriptedInput::Press(int frame, Vec2 position, int fingerId) {
    return Add(frame, InputEvent::Pointer(InputEvent::Kind::PointerDown, fingerId, position));
}
ScriptedInput& ScriptedInput::Move(int frame, Vec2 position, int fingerId) {
    return Add(frame, InputEvent::Pointer(InputEvent::Kind::PointerMove, fingerId, position));
}
ScriptedInput& ScriptedInput::Release(int frame, Vec2 position, int fingerId) {
    return Add(frame, InputEvent::Pointer(InputEvent::Kind::PointerUp, fingerId, position));
}
ScriptedInput& ScriptedInput::ReleaseKey(int frame, Key key) {
    Add(frame, InputEvent::OfKey(InputEvent::Kind::KeyDown, key));
    return Add(frame, InputEvent::OfKey(InputEvent::Kind::KeyUp, key));
}

ScriptedInput& ScriptedInput::Drag(int frame, Vec2 from, Vec2 to, int frames, int fingerId) {
    // Zero or negative `frames` still gives one move. From x 0 to 30 at frame 10 over 3 frames:
    // press at 10, moves to 10, 20 and 30 at 11 to 13, release at 14.
    const int steps = std::max(frames, 1);
    Press(frame, from, fingerId);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(frame + i, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, fingerId);
    }
    return Release(frame + steps + 1, to, fingerId);
}

ScriptedInput& ScriptedInput::Tap(int frame, Vec2 position, int fingerId) {
    Press(frame, position, fingerId);
    return Release(frame + 1, position, fingerId);
}

void ScriptedInput::Poll(InputState& state) {
    // By index: an observer or a quit handler may add actions while this feeds.
    while (m_next < m_actions.size() && m_actions[m_next].frame <= m_frame) {
        // Copied, and the cursor advanced, before feeding: an Add made meanwhile may reallocate
        // the list.
        const InputEvent event = m_actions[m_next++].event;
        Feed(event, state);
    }
    ++m_frame;
}

bool ScriptedInput::Finished() const { return m_next >= m_actions.size(); }

void ScriptedInput::Clear() {
    m_actions.clear();
    // The poll count stays, so frames given after a clear still count from the first poll.
    m_next = 0;
}

}  // namespace engine
