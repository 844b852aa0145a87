#pragma once
// A clickable element: onClick runs when a press and release land on it (or on graphics below it)
// without a drag in between. The button catches the pointer through a graphic on its object or a
// child (an Image, usually).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Button : public Behaviour, public IPointerClickHandler {
public:
    WiredEvent<>& OnClick() { return m_onClick; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }

    // The sound cue a click plays (engine::Sound); none when empty.
    void SetClickSound(std::string cue) { m_clickSound = std::move(cue); }

    // Invokes onClick as a click would (when interactable).
    void Click();
    void OnPointerClick(const PointerEventData& event) override;

private:
    WiredEvent<> m_onClick;
    bool m_interactable = true;
    std::string m_clickSound;
};

}  // namespace engine
