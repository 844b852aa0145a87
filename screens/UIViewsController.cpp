/*
 * Decides which view and which popup are on screen. Showing a view first hides all views and
 * popups; showing a popup hides the other popups but leaves the view beneath it alone. The
 * start-up routine ends on the start view, and the play button starts another that passes through
 * the opponent search to the game view and the formation popup. From there the match's popups call
 * back here for the next one.
 */
#include "screens/UIViewsController.h"

#include <stdexcept>
#include <string_view>

#include "engine/async/Awaitables.h"
#include "engine/audio/Sound.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"
#include "screens/ExitPopups.h"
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
    // The play button is not checked, as the controller can do without it: OnEnable and OnDisable
    // test it.
    if (!authoring.viewManager || !authoring.loadingView || !authoring.startView ||
        !authoring.searchingOpponentView || !authoring.gameView) {
        throw std::invalid_argument("UIViewsController needs the view manager and all four views");
    }
    RegisterMethod(ShowVictoryPopupMethod, [this] { ShowVictoryPopup(); });
    RegisterMethod(ShowDefeatPopupMethod, [this] { ShowDefeatPopup(); });
}

void UIViewsController::HideAllViews() {
    for (engine::View* view :
         {m_gameView.Get(), m_loadingView.Get(), m_startView.Get(), m_searchingOpponentView.Get()}) {
        // A view that is gone or already hidden is passed over, so Hide reaches only those on
        // screen.
        if (view != nullptr && view->IsVisible()) view->Hide(true);
    }
}

void UIViewsController::HideAllPopups() {
    if (!m_viewManager) return;
    // Each name is passed on whether or not its popup is shown.
    for (const char* name : kPopupNames) m_viewManager->HidePopup(name);
}

void UIViewsController::HideAll() {
    HideAllViews();
    HideAllPopups();
}

void UIViewsController::ShowOnly(engine::View& view) {
    // The wanted view is hidden with the rest, so one that is already visible is hidden and shown
    // again.
    HideAllViews();
    HideAllPopups();
    view.Show(true);
}

void UIViewsController::ShowOnlyPopup(const char* name) {
    // This includes the popup asked for: if it is already up, it is hidden and then shown anew.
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
    ShowOnlyPopup(VictoryPopupName);
}
void UIViewsController::ShowDefeatPopup() {
    engine::Sound::Play(SoundCues::Defeat);
    ShowOnlyPopup(DefeatPopupName);
}
void UIViewsController::ShowExitPopup() {
    // Must be found out before ShowOnlyPopup, which hides the very popups asked about. With the
    // path popup up this becomes true and the back button is taken away; in a running battle no
    // match popup is up, it stays false and the button is offered.
    bool replacesMatchPopup = false;
    for (const char* name : kPopupNames) {
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (std::string_view(name) != ExitPopupName && IsPopupShown(name)) replacesMatchPopup = true;
    }
    ShowOnlyPopup(ExitPopupName);
    if (!m_viewManager) return;
    // Looked up after showing, and set on each showing, so the back button does not keep its state
    // from an earlier one.
    if (engine::SceneObject* shown = m_viewManager->GetPopup(ExitPopupName)) {
        if (auto* popup = shown->GetBehaviour<ExitPopup>()) popup->OfferReturn(!replacesMatchPopup);
    }
}

void UIViewsController::HideExitPopup() {
    // Hides this one popup and leaves the view as it is, so the player is back in the match.
    if (m_viewManager) m_viewManager->HidePopup(ExitPopupName);
}

bool UIViewsController::IsStartViewVisible() const { return m_startView && m_startView->IsVisible(); }

bool UIViewsController::IsPopupShown(const char* name) const {
    return m_viewManager && m_viewManager->IsPopupShown(name);
}

void UIViewsController::OnEnable() {
    if (m_playButton) m_playButton->OnClick().AddListener(this, &UIViewsController::StartPlay);
}

void UIViewsController::OnDisable() {
    if (m_playButton) m_playButton->OnClick().RemoveListener(this, &UIViewsController::StartPlay);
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
    ShowGameView();
    // Must follow ShowGameView, which hides all popups: in the other order the formation popup
    // would vanish at once.
    ShowTroopFormationPopup();
}

}  // namespace game
