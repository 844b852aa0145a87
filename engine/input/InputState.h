#pragma once
// Pointer, touch and key state of one frame. Backends feed events between BeginFrame calls;
// game code reads the state through engine::Input. Screen positions are pixels, origin at the
// top-left corner, y down. Finger 0 is the mouse; touch-screen fingers have ids of their own.
// The primary pointer (pressed, held, released, its position) is the mouse or the first finger:
// whichever goes down while nothing holds it, until it is lifted. Another finger down meanwhile is
// a touch only, seen by the touch list and by nothing that reads the primary pointer.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Space, Enter, Backspace, Left, Right, Up, Down, Other };

class InputState {
public:
    static constexpr int kPrimaryFinger = 0;

    // Starts a new frame: ended touches are dropped, per-frame edges cleared, and the
    // remaining touches become stationary until they move.
    void BeginFrame();

    void PointerDown(int fingerId, Vec2 position);
    void PointerMove(int fingerId, Vec2 position);
    void PointerUp(int fingerId, Vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);

    // The primary pointer's last known position (also while the mouse hovers without a press).
    Vec2 PointerPosition() const { return m_pointer; }
    bool PrimaryPressedThisFrame() const { return m_primaryPressed; }
    bool PrimaryHeld() const { return m_primaryHeld; }
    bool PrimaryReleasedThisFrame() const { return m_primaryReleased; }

    // Touches down now, plus those that ended this frame (phase Ended), in the order they began.
    const std::vector<Touch>& Touches() const { return m_touches; }
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    // Throws std::out_of_range for an index outside [0, TouchCount()).
    const Touch& GetTouch(int index) const;
    const Touch* FindTouch(int fingerId) const;

    bool KeyHeld(Key key) const;
    bool KeyReleasedThisFrame(Key key) const;

    // Forgets every touch and key (focus lost, scene change).
    void Reset();

private:
    Touch* Find(int fingerId);

    Vec2 m_pointer;
    // The finger (or the mouse, 0) that holds the primary pointer now; none while nothing is down.
    std::optional<int> m_primaryFinger;
    bool m_primaryPressed = false;
    bool m_primaryHeld = false;
    bool m_primaryReleased = false;
    std::vector<Touch> m_touches;
    std::vector<Key> m_keysHeld;
    std::vector<Key> m_keysReleased;
};

// Where game code reads input. One state is current at a time (the input system installs its own);
// without one, an empty state answers.
namespace Input {
InputState& Current();
// nullptr goes back to the empty state.
void SetCurrent(InputState* state);

inline Vec2 PointerPosition() { return Current().PointerPosition(); }
inline bool PrimaryPressedThisFrame() { return Current().PrimaryPressedThisFrame(); }
inline bool PrimaryHeld() { return Current().PrimaryHeld(); }
inline bool PrimaryReleasedThisFrame() { return Current().PrimaryReleasedThisFrame(); }
inline int TouchCount() { return Current().TouchCount(); }
inline const Touch& GetTouch(int index) { return Current().GetTouch(index); }
inline bool KeyReleasedThisFrame(Key key) { return Current().KeyReleasedThisFrame(key); }
}  // namespace Input

}  // namespace engine
