#pragma once
// The in-match screen's own behaviour: its exit button brings up the exit popup.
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

private:
    void OnExit();

    engine::Ref<engine::Button> m_exitButton;
    UIViewsController* m_uiViewsController = nullptr;
};

}  // namespace game
