/*
 * Passes a pointer click or a direct call on to the listeners, unless the button is inactive or
 * not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/audio/Sound.h"

namespace engine {

void Button::Click() {
    if (!m_interactable || !IsActiveAndEnabled()) return;
    if (!m_clickSound.empty()) Sound::Play(m_clickSound);
    m_onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData& /*event*/) { Click(); }

}  // namespace engine
