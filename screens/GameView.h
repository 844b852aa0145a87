#pragma once
// The in-match screen's own behaviour: its exit button brings up the exit popup, and Escape (the
// phone's back key) opens or closes it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class UIViewsController;

class GameView final : public engine::Behaviour {
public:
    explicit GameView(engine::Button* exitButton) : m_exitButton(exitButton) {}

    void Inject(engine::di::Container& container) override;
    void Construct(UIViewsController& uiViewsController);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnExit();

    engine::Ref<engine::Button> m_exitButton;
    UIViewsController* m_uiViewsController = nullptr;
};

}  // namespace game
