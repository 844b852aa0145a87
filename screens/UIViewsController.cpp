/*
 * Routes every change of screen through two helpers, one for views and one for popups, which clear
 * what is up before showing the next. Start and the play button each launch a coroutine that waits
 * and then switches. The exit popup also holds a pause: ShowExitPopup takes it, and the view
 * manager's hidden event gives it back, so the listener added in OnEnable is part of how play
 * resumes. m_endPopupShown remembers which end popup to restore when the exit popup closes.
 */
#include "screens/UIViewsController.h"

#include <stdexcept>

#include "engine/async/Awaitables.h"
#include "engine/audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"
#include "screens/ExitPopups.h"
#include "vocabulary/ILevel.h"
#include "vocabulary/SoundCues.h"

namespace game {

namespace {

// The hiding order of HideAllPopups.
constexpr const char* kPopupNames[] = {
    UIViewsController::VictoryPopupName,  UIViewsController::DefeatPopupName,
    UIViewsController::ExitPopupName,     UIViewsController::TroopFormationPopupName,
    UIViewsController::DrawPathPopupName, UIViewsController::CountDownPopupName,
};

}  // namespace

UIViewsController::UIViewsController(Authoring authoring)
    : m_viewManager(authoring.viewManager),
      m_loadingView(authoring.loadingView),
      m_startView(authoring.startView),
      m_searchingOpponentView(authoring.searchingOpponentView),
      m_gameView(authoring.gameView),
      m_secondsToWaitLoadingView(authoring.secondsToWaitLoadingView),
      m_secondsToWaitSearchingView(authoring.secondsToWaitSearchingView),
      m_playButton(authoring.playButton) {
    // The play button is not checked, since it may be absent; OnEnable and OnDisable test for it.
    if (!authoring.viewManager || !authoring.loadingView || !authoring.startView ||
        !authoring.searchingOpponentView || !authoring.gameView) {
        throw std::invalid_argument("UIViewsController needs the view manager and all four views");
    }
    // Ties each public method name to its call, so the end popups can be invoked by name.
    RegisterMethod(ShowVictoryPopupMethod, [this] { ShowVictoryPopup(); });
    RegisterMethod(ShowDefeatPopupMethod, [this] { ShowDefeatPopup(); });
}

void UIViewsController::HideAllViews() {
    for (engine::View* view :
         {m_gameView.Get(), m_loadingView.Get(), m_startView.Get(), m_searchingOpponentView.Get()}) {
        if (view != nullptr && view->IsVisible()) view->Hide(true);
    }
}

void UIViewsController::HideAllPopups() {
    if (!m_viewManager) return;
    for (const char* name : kPopupNames) m_viewManager->HidePopup(name);
}

void UIViewsController::HideAll() {
    HideAllViews();
    HideAllPopups();
}

void UIViewsController::ShowOnly(engine::View& view) {
    HideAllViews();
    HideAllPopups();
    view.Show(true);
}

void UIViewsController::ShowOnlyPopup(const char* name) {
    // Clears all six, the exit popup included, so a match popup that replaces it also lets go of
    // the pause through OnPopupHidden.
    HideAllPopups();
    if (m_viewManager) m_viewManager->ShowPopup(name);
}

void UIViewsController::ShowStartView() {
    if (m_startView) ShowOnly(*m_startView);
}
void UIViewsController::ShowSearchingOpponentView() {
    if (m_searchingOpponentView) ShowOnly(*m_searchingOpponentView);
}
void UIViewsController::ShowGameView() {
    if (m_gameView) ShowOnly(*m_gameView);
}

void UIViewsController::ShowTroopFormationPopup() { ShowOnlyPopup(TroopFormationPopupName); }
void UIViewsController::ShowDrawPathPopup() { ShowOnlyPopup(DrawPathPopupName); }
void UIViewsController::ShowCountDownPopup() { ShowOnlyPopup(CountDownPopupName); }
void UIViewsController::ShowVictoryPopup() {
    engine::Sound::Play(SoundCues::Victory);
    // Nothing in this class clears the name again, so from here on closing the exit popup brings
    // this one back.
    m_endPopupShown = VictoryPopupName;
    ShowOnlyPopup(VictoryPopupName);
}
void UIViewsController::ShowDefeatPopup() {
    engine::Sound::Play(SoundCues::Defeat);
    m_endPopupShown = DefeatPopupName;
    ShowOnlyPopup(DefeatPopupName);
}

// Without a level the answer is no; with one, any status but Initial offers the way back.
bool UIViewsController::ExitPopupOffersReturn() const {
    return m_level != nullptr && m_level->LevelStatus() != ILevel::ELevelStatus::Initial;
}

void UIViewsController::ShowExitPopup() {
    if (!m_viewManager) return;
    if (!m_viewManager->IsPopupShown(ExitPopupName)) {
        // Paused first, so that the popups it replaces go at once instead of fading over a still game.
        HoldPause(true);
        ShowOnlyPopup(ExitPopupName);
    }
    // Runs even when the popup was already up, so a repeated call leaves the pause alone but
    // brings the back button in line with the level's current status.
    if (engine::SceneObject* shown = m_viewManager->GetPopup(ExitPopupName)) {
        if (auto* popup = shown->GetBehaviour<ExitPopup>()) popup->OfferReturn(ExitPopupOffersReturn());
    }
}

void UIViewsController::HideExitPopup() {
    if (!m_viewManager || !m_viewManager->IsPopupShown(ExitPopupName)) return;
    // The pause is not released here; that follows when the manager reports the popup hidden.
    m_viewManager->HidePopup(ExitPopupName);
    // Shown again as it was, without its fanfare.
    if (!m_endPopupShown.empty()) m_viewManager->ShowPopup(m_endPopupShown);
}

void UIViewsController::ToggleExitPopup() {
    // Escape does nothing outside the game view, so the start and search screens cannot bring up
    // the exit popup.
    if (!m_gameView || !m_gameView->IsVisible()) return;
    if (!IsPopupShown(ExitPopupName)) {
        ShowExitPopup();
    } else if (ExitPopupOffersReturn()) {
        // Before the battle neither branch is taken once the popup is up, so a second Escape
        // leaves it open.
        HideExitPopup();
    }
}

void UIViewsController::OnPopupHidden(const std::string& name) {
    // Tied to the event rather than to HideExitPopup, so the pause ends whichever call hid the
    // popup, HideAllPopups among them.
    if (name == ExitPopupName) HoldPause(false);
}

void UIViewsController::HoldPause(bool held) {
    // Repeated calls with the same value stop here, so the clock is told only of real changes.
    if (m_holdsPause == held) return;
    m_holdsPause = held;
    if (engine::Time* time = engine::Time::TryCurrent())
        time->SetPaused(held, engine::Time::PauseHolder::Game);
}

bool UIViewsController::IsStartViewVisible() const { return m_startView && m_startView->IsVisible(); }

bool UIViewsController::IsPopupShown(const char* name) const {
    return m_viewManager && m_viewManager->IsPopupShown(name);
}

// The level is optional: if none is resolved the pointer is null, which ExitPopupOffersReturn
// allows for.
void UIViewsController::Inject(engine::di::Container& container) { m_level = container.TryResolve<ILevel>(); }

void UIViewsController::OnEnable() {
    if (m_playButton) m_playButton->OnClick().AddListener(this, &UIViewsController::StartPlay);
    if (m_viewManager) m_viewManager->OnPopupHidden().AddListener(this, &UIViewsController::OnPopupHidden);
}

// With the listener gone, a later hide would no longer release the pause, so it is released
// directly at the end.
void UIViewsController::OnDisable() {
    if (m_playButton) m_playButton->OnClick().RemoveListener(this, &UIViewsController::StartPlay);
    if (m_viewManager) m_viewManager->OnPopupHidden().RemoveListener(this, &UIViewsController::OnPopupHidden);
    // The next scene starts with the clock running.
    HoldPause(false);
}

void UIViewsController::Start() { StartRoutine(StartUpRoutine()); }

void UIViewsController::StartPlay() { StartRoutine(OpponentSearchRoutine()); }

engine::Routine UIViewsController::StartUpRoutine() {
    HideAll();
    co_await engine::WaitSeconds(m_secondsToWaitLoadingView);
    ShowStartView();
}

engine::Routine UIViewsController::OpponentSearchRoutine() {
    ShowSearchingOpponentView();
    co_await engine::WaitSeconds(m_secondsToWaitSearchingView);
    // The view has to come first: showing it clears every popup, so in the opposite order the
    // formation popup would be hidden again at once.
    ShowGameView();
    ShowTroopFormationPopup();
}

}  // namespace game
