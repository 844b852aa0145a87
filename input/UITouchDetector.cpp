/*
 * Asks the event system about each touch by its finger id, not by its index in the touch list,
 * until one hits.
 */
#include "input/UITouchDetector.h"

#include "engine/input/InputState.h"
#include "engine/ui/EventSystem.h"

namespace game {

bool UITouchDetector::UITouchDetected() const {
    const int touches = engine::Input::TouchCount();
    if (touches <= 0) return engine::IsPointerOverInterface();
    for (int i = 0; i < touches; ++i) {
        if (engine::IsPointerOverInterface(engine::Input::GetTouch(i).fingerId)) return true;
    }
    return false;
}

}  // namespace game
