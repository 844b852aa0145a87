/*
 * Passes exit clicks and a released Escape to the injected views controller, whose pointer is used
 * unchecked, so injection must come before the first update or click.
 */
#include "screens/GameView.h"

#include "engine/di/Container.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "screens/UIViewsController.h"

namespace game {

void GameView::Inject(engine::di::Container& container) { Construct(container.Resolve<UIViewsController>()); }

void GameView::Construct(UIViewsController& uiViewsController) { m_uiViewsController = &uiViewsController; }

void GameView::OnEnable() {
    if (m_exitButton) m_exitButton->OnClick().AddListener(this, &GameView::OnExit);
}

void GameView::OnDisable() {
    if (m_exitButton) m_exitButton->OnClick().RemoveListener(this, &GameView::OnExit);
}

void GameView::Update() {
    if (engine::Input::KeyReleasedThisFrame(engine::Key::Escape)) m_uiViewsController->ToggleExitPopup();
}

// The button can only open the popup; Escape goes through the toggle instead.
void GameView::OnExit() { m_uiViewsController->ShowExitPopup(); }

}  // namespace game
