/*
 * Connects the popups' buttons to what they do: the exit button loads the scene through the scene
 * loader, and the exit popup's back button hides that popup through the views controller.
 * Listeners are added on enabling and removed on disabling, so a popup enabled again does not
 * react twice to one click. Injection must come before the first click, and a button that is
 * missing is passed over.
 */
#include "screens/ExitPopups.h"

#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "screens/SceneLoader.h"
#include "screens/UIViewsController.h"

namespace game {

void ABaseExitPopup::Inject(engine::di::Container& container) { Construct(container.Resolve<SceneLoader>()); }

void ABaseExitPopup::Construct(SceneLoader& sceneLoader) { m_sceneLoader = &sceneLoader; }

void ABaseExitPopup::OnEnable() {
    if (m_exitButton) m_exitButton->OnClick().AddListener(this, &ABaseExitPopup::OnExit);
}

void ABaseExitPopup::OnDisable() {
    if (m_exitButton) m_exitButton->OnClick().RemoveListener(this, &ABaseExitPopup::OnExit);
}

void ABaseExitPopup::OnExit() { m_sceneLoader->LoadScene(); }

void ExitPopup::Inject(engine::di::Container& container) {
    // Must stay, as this override replaces the base one: without it OnExit would have no scene
    // loader.
    ABaseExitPopup::Inject(container);
    Construct(container.Resolve<UIViewsController>());
}

void ExitPopup::Construct(UIViewsController& uiViewsController) { m_uiViewsController = &uiViewsController; }

void ExitPopup::OfferReturn(bool offered) {
    if (m_backButton) m_backButton->Owner().SetActive(offered);
}

// Also false when the popup has no back button at all.
bool ExitPopup::ReturnOffered() const { return m_backButton && m_backButton->Owner().ActiveSelf(); }

void ExitPopup::OnEnable() {
    ABaseExitPopup::OnEnable();
    if (m_backButton) m_backButton->OnClick().AddListener(this, &ExitPopup::OnBack);
}

void ExitPopup::OnDisable() {
    ABaseExitPopup::OnDisable();
    if (m_backButton) m_backButton->OnClick().RemoveListener(this, &ExitPopup::OnBack);
}

void ExitPopup::OnBack() { m_uiViewsController->HideExitPopup(); }

}  // namespace game
