#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (m_interactable && IsActiveAndEnabled()) m_onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*event*/) { Click(); }

}  // namespace engine
