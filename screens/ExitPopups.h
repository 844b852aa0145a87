#pragma once
// The popups whose exit button loads the scene again: victory, defeat and exit.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class SceneLoader;

class ABaseExitPopup : public engine::Behaviour {
public:
    void Inject(engine::di::Container& container) override;
    void Construct(SceneLoader& sceneLoader);

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit ABaseExitPopup(engine::Button* exitButton) : m_exitButton(exitButton) {}

private:
    void OnExit();

    engine::Ref<engine::Button> m_exitButton;
    SceneLoader* m_sceneLoader = nullptr;
};

class VictoryPopup final : public ABaseExitPopup {
public:
    explicit VictoryPopup(engine::Button* exitButton) : ABaseExitPopup(exitButton) {}
};

class DefeatPopup final : public ABaseExitPopup {
public:
    explicit DefeatPopup(engine::Button* exitButton) : ABaseExitPopup(exitButton) {}
};

class ExitPopup final : public ABaseExitPopup {
public:
    explicit ExitPopup(engine::Button* exitButton) : ABaseExitPopup(exitButton) {}
};

}  // namespace game
