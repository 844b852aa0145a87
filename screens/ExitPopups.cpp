#include "screens/ExitPopups.h"

#include "engine/di/Container.h"
#include "screens/SceneLoader.h"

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

}  // namespace game
