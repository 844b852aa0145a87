#pragma once
// Tells a tap on the interface from a tap on the battlefield.
#include "engine/core/Behaviour.h"

namespace game {

class UITouchDetector final : public engine::Behaviour {
public:
    // With no touches, whether the mouse is over an interface element; otherwise whether any
    // current touch is.
    bool UITouchDetected() const;
};

}  // namespace game
