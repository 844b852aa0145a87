#pragma once
// Hover and pressed states of a button: its graphic brightens while the pointer is over it and
// darkens while it is held down on it, unless something else lies over it there or the button is
// not interactable. Only the look changes (its rectangle stays, so a press lands where it did).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

class ButtonLook : public Behaviour {
public:
    static constexpr float HoverBrightness = 1.15f;
    static constexpr float PressedBrightness = 0.78f;

    // The graphic must be on the button's object (it gives the button its rectangle).
    explicit ButtonLook(Graphic* graphic);

    enum class State { Normal, Hovered, Pressed };
    State GetState() const { return m_state; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool PointerOnButton() const;
    void Show(State state);

    Graphic* m_graphic;
    Color m_normal{};
    State m_state = State::Normal;
};

}  // namespace engine
