#pragma once
// The popups whose exit button loads the scene again: victory, defeat and exit.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class SceneLoader;
class UIViewsController;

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

// Called up from the game view. When it replaced no match popup (the battle was running, or the
// level was decided), its back button closes it and play goes on; over a match popup there is no
// way back, since that popup's step cannot be taken up again.
class ExitPopup final : public ABaseExitPopup {
public:
    explicit ExitPopup(engine::Button* exitButton, engine::Button* backButton = nullptr)
        : ABaseExitPopup(exitButton), m_backButton(backButton) {}

    void Inject(engine::di::Container& container) override;
    void Construct(UIViewsController& uiViewsController);

    // Shows or hides the back button.
    void OfferReturn(bool offered);
    bool ReturnOffered() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBack();

    engine::Ref<engine::Button> m_backButton;
    UIViewsController* m_uiViewsController = nullptr;
};

}  // namespace game
