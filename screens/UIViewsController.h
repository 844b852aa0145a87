#pragma once
// Switches the four full-screen views (loading, start, searching opponent, game) and shows or hides
// the six match popups by name. It runs the start-up wait that ends on the start view and, per click
// of the play button, the pretend opponent search that ends on the game view with the
// troop-formation popup. Showing a view clears every popup; showing a popup clears the others but
// leaves the views alone, so at most one popup is up at a time.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class View;
class ViewManager;
}  // namespace engine

namespace game {

class UIViewsController final : public engine::Behaviour {
public:
    static constexpr const char* VictoryPopupName = "VictoryPopup";
    static constexpr const char* DefeatPopupName = "DefeatPopup";
    static constexpr const char* ExitPopupName = "ExitPopup";
    static constexpr const char* TroopFormationPopupName = "TroopFormationPopup";
    static constexpr const char* DrawPathPopupName = "DrawPathPopup";
    static constexpr const char* CountDownPopupName = "CountDownPopup";
    // Names under which the end-of-level popups can be called later (Invoke).
    static constexpr const char* ShowVictoryPopupMethod = "ShowVictoryPopup";
    static constexpr const char* ShowDefeatPopupMethod = "ShowDefeatPopup";

    struct Authoring {
        engine::ViewManager* viewManager = nullptr;
        engine::View* loadingView = nullptr;
        engine::View* startView = nullptr;
        engine::View* searchingOpponentView = nullptr;
        engine::View* gameView = nullptr;
        engine::Button* playButton = nullptr;
        float secondsToWaitLoadingView = 1.5f;
        float secondsToWaitSearchingView = 2.5f;
    };

    // The manager and the four views are required.
    explicit UIViewsController(Authoring authoring);

    void HideAllViews();
    void HideAllPopups();
    void HideAll();
    void ShowStartView();
    void ShowTroopFormationPopup();
    void ShowDrawPathPopup();
    void ShowCountDownPopup();
    void ShowVictoryPopup();
    void ShowDefeatPopup();
    // Offers the way back to the battle when no match popup was up.
    void ShowExitPopup();
    void HideExitPopup();

    bool IsPopupShown(const char* name) const;
    bool IsStartViewVisible() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowSearchingOpponentView();
    void ShowGameView();
    void ShowOnly(engine::View& view);
    void ShowOnlyPopup(const char* name);
    void StartPlay();
    engine::Routine StartUpRoutine();
    engine::Routine OpponentSearchRoutine();

    engine::Ref<engine::ViewManager> m_viewManager;
    engine::Ref<engine::View> m_loadingView;
    engine::Ref<engine::View> m_startView;
    engine::Ref<engine::View> m_searchingOpponentView;
    engine::Ref<engine::View> m_gameView;
    float m_secondsToWaitLoadingView;
    float m_secondsToWaitSearchingView;
    engine::Ref<engine::Button> m_playButton;
};

}  // namespace game
