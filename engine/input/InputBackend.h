#pragma once
// A source of input events. Once per frame the input system starts a new frame on the state and
// asks the backend to feed what happened since the last frame.
#include "engine/input/InputState.h"

namespace engine {

class IInputBackend {
public:
    virtual ~IInputBackend() = default;
    virtual void Poll(InputState& state) = 0;
};

}  // namespace engine
