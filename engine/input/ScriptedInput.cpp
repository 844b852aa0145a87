#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

ScriptedInput& ScriptedInput::Add(Action action) {
    if (action.frame < m_frame) {
        throw std::invalid_argument("Scripted input added for frame " + std::to_string(action.frame) +
                                    ", which has already been played");
    }
    auto at = std::upper_bound(m_actions.begin() + static_cast<std::ptrdiff_t>(m_next), m_actions.end(),
                               action.frame, [](int frame, const Action& a) { return frame < a.frame; });
    m_actions.insert(at, action);
    return *this;
}

ScriptedInput& ScriptedInput::Press(int frame, Vec2 position, int fingerId) {
    return Add({frame, Kind::Press, position, fingerId, Key::Other});
}
ScriptedInput& ScriptedInput::Move(int frame, Vec2 position, int fingerId) {
    return Add({frame, Kind::Move, position, fingerId, Key::Other});
}
ScriptedInput& ScriptedInput::Release(int frame, Vec2 position, int fingerId) {
    return Add({frame, Kind::Release, position, fingerId, Key::Other});
}
ScriptedInput& ScriptedInput::ReleaseKey(int frame, Key key) {
    Add({frame, Kind::KeyDown, {}, 0, key});
    return Add({frame, Kind::KeyUp, {}, 0, key});
}

ScriptedInput& ScriptedInput::Drag(int frame, Vec2 from, Vec2 to, int frames, int fingerId) {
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
    while (m_next < m_actions.size() && m_actions[m_next].frame <= m_frame) {
        const Action& a = m_actions[m_next++];
        switch (a.kind) {
            case Kind::Press:
                state.PointerDown(a.fingerId, a.position);
                break;
            case Kind::Move:
                state.PointerMove(a.fingerId, a.position);
                break;
            case Kind::Release:
                state.PointerUp(a.fingerId, a.position);
                break;
            case Kind::KeyDown:
                state.KeyDown(a.key);
                break;
            case Kind::KeyUp:
                state.KeyUp(a.key);
                break;
        }
    }
    ++m_frame;
}

bool ScriptedInput::Finished() const { return m_next >= m_actions.size(); }

void ScriptedInput::Clear() {
    m_actions.clear();
    m_next = 0;
}

}  // namespace engine
