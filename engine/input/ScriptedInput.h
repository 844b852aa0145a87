#pragma once
// Input played from a script: a test or the autoplayer presses, moves and releases at given frames.
// Frames count the backend's polls from 0: actions of frame N are fed at the (N+1)-th poll, in the
// order they were added.
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

class ScriptedInput final : public IInputBackend {
public:
    ScriptedInput& Press(int frame, Vec2 position, int fingerId = InputState::kPrimaryFinger);
    ScriptedInput& Move(int frame, Vec2 position, int fingerId = InputState::kPrimaryFinger);
    ScriptedInput& Release(int frame, Vec2 position, int fingerId = InputState::kPrimaryFinger);
    ScriptedInput& ReleaseKey(int frame, Key key);
    // Any event, focus and close included (a replay plays its recorded events this way).
    ScriptedInput& Add(int frame, const InputEvent& event);
    // Press at `from` on `frame`, move in equal steps over `frames` frames, release at `to`.
    ScriptedInput& Drag(int frame, Vec2 from, Vec2 to, int frames, int fingerId = InputState::kPrimaryFinger);
    // Press and release on consecutive frames.
    ScriptedInput& Tap(int frame, Vec2 position, int fingerId = InputState::kPrimaryFinger);

    void Poll(InputState& state) override;

    // Number of polls so far: the frame the next poll plays.
    int Frame() const { return m_frame; }
    // True once every scripted action has been fed.
    bool Finished() const;
    void Clear();

private:
    struct Action {
        int frame;
        InputEvent event;
    };

    std::vector<Action> m_actions;  // kept sorted by frame, stable in insertion order
    std::size_t m_next = 0;
    int m_frame = 0;
};

}  // namespace engine
