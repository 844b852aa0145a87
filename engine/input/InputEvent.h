#pragma once
// One input event as a backend saw it: a pointer or key edge, a change of window focus, or the
// window's close. Every backend feeds its events through IInputBackend::Feed, so a recorder sees
// the same events whichever backend produced them, and a replay plays them back identically.
#include "engine/core/Math.h"
#include "engine/input/InputState.h"

namespace engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost, FocusGained, Close };

    Kind kind = Kind::PointerMove;
    int fingerId = InputState::kPrimaryFinger;
    Vec2 position;
    Key key = Key::Other;

    static InputEvent Pointer(Kind kind, int fingerId, Vec2 position) {
        return {kind, fingerId, position, Key::Other};
    }
    static InputEvent OfKey(Kind kind, Key key) { return {kind, InputState::kPrimaryFinger, {}, key}; }
    static InputEvent Of(Kind kind) { return {kind, InputState::kPrimaryFinger, {}, Key::Other}; }

    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
