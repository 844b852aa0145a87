#pragma once
// Switches the four full-screen views (loading, start, searching opponent, game) and shows or hides
// the six match popups by name. It runs the start-up wait that ends on the start view and, per click
// of the play button, the pretend opponent search that ends on the game view with the
// troop-formation popup. Showing a view clears every popup; showing a popup clears the others but
// leaves the views alone, so at most one popup is up at a time.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class View;
class ViewManager;
}  // namespace engine

namespace game {

class ILevel;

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
    // Pauses the battle (game time, and with it physics, the bot and every routine) while it is up.
    // The way back is offered once the battle has begun: back to the battle or, once the level is
    // decided, to the end popup it replaced. Before the battle it is not: the step of the match
    // popup it replaced cannot be taken up again.
    void ShowExitPopup();
    // Closes the exit popup and resumes play, bringing back the end popup it replaced.
    void HideExitPopup();
    // Escape and the phone's back key: open the exit popup, or close it where the way back is offered.
    void ToggleExitPopup();
    bool ExitPopupOffersReturn() const;

    bool IsPopupShown(const char* name) const;
    bool IsStartViewVisible() const;

    void Inject(engine::di::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowSearchingOpponentView();
    void ShowGameView();
    void ShowOnly(engine::View& view);
    void ShowOnlyPopup(const char* name);
    void StartPlay();
    void OnPopupHidden(const std::string& name);
    void HoldPause(bool held);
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
    ILevel* m_level = nullptr;
    // The end popup last shown, for the exit popup's way back; empty before the level is decided.
    std::string m_endPopupShown;
    bool m_holdsPause = false;
};

}  // namespace game
