/*
 * Polls the pointer in LateUpdate and recolours the button's graphic to match, instead of
 * listening for pointer events. LateUpdate picks the state, and Show touches the colour only when
 * that state differs from the last one. The hovered and pressed colours are worked out from the
 * stored normal colour, so repeated changes do not build up.
 */
#include "engine/ui/ButtonLook.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ButtonLook::ButtonLook(Graphic* graphic) : m_graphic(graphic) {
    if (graphic == nullptr) throw std::invalid_argument("ButtonLook needs the button's graphic");
}

void ButtonLook::Awake() { m_normal = m_graphic->GetColor(); }

// Whether the pointer is on this button itself, not on something drawn over it (a popup).
bool ButtonLook::PointerOnButton() const {
    const auto* rect = Owner().GetBehaviour<RectTransform>();
    const Vec2 pointer = Input::PointerPosition();
    if (rect == nullptr || !rect->Contains(pointer)) return false;
    if (const auto* button = Owner().GetBehaviour<Button>(); button != nullptr && !button->Interactable())
        return false;
    const SceneObject* hit = EventSystem::RaycastTarget(pointer);
    // A hit on a child, such as a label, still counts as this button.
    return hit != nullptr && (hit == &Owner() || hit->IsChildOf(Owner()));
}

void ButtonLook::LateUpdate() {
    if (!PointerOnButton()) {
        Show(State::Normal);
    } else {
        Show(Input::PrimaryHeld() ? State::Pressed : State::Hovered);
    }
}

void ButtonLook::OnDisable() { Show(State::Normal); }

void ButtonLook::Show(State state) {
    if (state == m_state) return;
    // A colour set by someone else while shown normally becomes the new normal one.
    if (m_state == State::Normal) m_normal = m_graphic->GetColor();
    m_state = state;
    const float brightness = state == State::Hovered   ? HoverBrightness
                             : state == State::Pressed ? PressedBrightness
                                                       : 1.0f;
    // Channels are capped at 1 and alpha is kept: a red of 0.9 becomes 1.035, stored as 1, when
    // hovered and 0.702 when pressed.
    m_graphic->SetColor({std::min(m_normal.r * brightness, 1.0f), std::min(m_normal.g * brightness, 1.0f),
                         std::min(m_normal.b * brightness, 1.0f), m_normal.a});
}

}  // namespace engine
