/*
 * Carries a match through three popups, each run by a coroutine that counts in one-second waits.
 * The formation popup fires its signal and asks the views controller for the path popup; that one
 * settles a path, waits a second and asks for the count-down, which clears the popups and starts
 * the level. In the first two, m_wasSelected decides the race between the player and the time-out.
 * The injected pointers are used unchecked, so Construct must have run before a popup is enabled
 * or started.
 */
#include "screens/TimedPopups.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/async/Awaitables.h"
#include "engine/audio/Sound.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "modules/game_configuration/Config.h"
#include "screens/UIViewsController.h"
#include "vocabulary/ADrawnPaths.h"
#include "vocabulary/BindingIds.h"
#include "vocabulary/ILevel.h"
#include "vocabulary/Signals.h"
#include "vocabulary/SoundCues.h"

namespace game {

namespace {

// An empty label is skipped, so a count still runs its full time without one.
void Show(engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

engine::Vec2 Flat(const engine::SceneObject& object) { return {object.Position().x, object.Position().y}; }

}  // namespace

// --- troop formation ---

void TroopFormationPopup::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>(), container.Resolve<UIViewsController>(),
              container.Resolve<ILevel>());
}

void TroopFormationPopup::Construct(engine::di::SignalBus& signalBus, UIViewsController& uiViewsController,
                                    ILevel& gameWorld) {
    m_signalBus = &signalBus;
    m_uiViewsController = &uiViewsController;
    m_gameWorld = &gameWorld;
    m_wasSelected = false;
}

void TroopFormationPopup::Start() { StartRoutine(CountRoutine()); }

engine::Routine TroopFormationPopup::CountRoutine() {
    // Zero is shown for a full second too, so a limit of 5 runs through six waits and ends after
    // six seconds.
    for (int i = m_timerSeconds; i >= 0; --i) {
        Show(m_timerLabel, std::to_string(i));
        co_await engine::WaitSeconds(1.0);
    }
    if (!m_wasSelected)
        SelectTroopFormation(engine::Random::Range(0, m_gameWorld->CountTroopFormationsBlue()));
}

void TroopFormationPopup::SelectTroopFormation(int index) {
    if (m_wasSelected) return;
    // Set before the signal goes out, so a listener that calls back in here returns at the guard
    // instead of choosing twice.
    m_wasSelected = true;
    m_signalBus->Fire(TroopFormationSelectedPopupSignal{index});
    m_uiViewsController->ShowDrawPathPopup();
}

// --- draw path ---

void DrawPathPopup::Inject(engine::di::Container& container) {
    Construct(container.Resolve<MirelModules::GameConfiguration::Config>(), container.Resolve<ADrawnPaths>(),
              container.Resolve<ILevel>(), container.Resolve<UIViewsController>(),
              container.Resolve<engine::SceneObject>(CASTLE_BLUE),
              container.Resolve<engine::SceneObject>(CASTLE_RED));
}

void DrawPathPopup::Construct(MirelModules::GameConfiguration::Config& config, ADrawnPaths& drawPath,
                              ILevel& gameWorld, UIViewsController& uiViewsController,
                              engine::SceneObject& castleBlue, engine::SceneObject& castleRed) {
    m_config = &config;
    m_drawPath = &drawPath;
    m_gameWorld = &gameWorld;
    m_uiViewsController = &uiViewsController;
    m_castleBlue = &castleBlue;
    m_castleRed = &castleRed;
    m_wasSelected = false;
}

void DrawPathPopup::OnEnable() {
    m_drawPath->EventOnClick().AddListener(this, &DrawPathPopup::CallWaitCountDownPopup);
    m_drawPath->EventOnTooShort().AddListener(this, &DrawPathPopup::OnStrokeTooShort);
}

void DrawPathPopup::OnDisable() {
    m_drawPath->EventOnClick().RemoveListener(this, &DrawPathPopup::CallWaitCountDownPopup);
    m_drawPath->EventOnTooShort().RemoveListener(this, &DrawPathPopup::OnStrokeTooShort);
}

void DrawPathPopup::OnStrokeTooShort() {
    // Once a path is settled, a further short stroke changes neither the hint nor the popup's
    // position.
    if (m_wasSelected) return;
    if (m_hintLabel) Show(m_hintLabel, TooShortText);
    engine::SceneObject& popup = Owner();
    // A shake that starts during another starts from where the first began, not from its swing.
    if (!m_restingPosition) m_restingPosition = popup.LocalPosition();
    // The running shake is stopped first, since two tweens would both write the popup's position.
    m_shake.Kill();
    const engine::Vec3 rest = *m_restingPosition;
    m_shake = engine::TweenManager::Current().Custom(popup, ShakeSeconds, [&popup, rest](float t) {
        constexpr float kSwings = 3.0f;
        // Three sine swings under a shrinking factor: at t = 0.25 the sine is -1 and the factor
        // 0.75, so the popup sits 10.5 left of rest. At t = 1 the factor is 0, which puts it back
        // exactly.
        const float swing =
            std::sin(t * kSwings * 2.0f * std::numbers::pi_v<float>) * (1.0f - t) * ShakePixels;
        popup.SetLocalPosition({rest.x + swing, rest.y, rest.z});
    });
}

void DrawPathPopup::Start() { StartRoutine(CountRoutine()); }

engine::Routine DrawPathPopup::CountRoutine() {
    for (int i = m_timerSeconds; i >= 0; --i) {
        Show(m_timerLabel, std::to_string(i));
        co_await engine::WaitSeconds(1.0);
    }
    // The count is not stopped when a stroke settles the path, so it may still reach its end;
    // leaving here keeps the default path from replacing the drawn one.
    if (m_wasSelected) co_return;
    std::vector<engine::Vec2> path{Flat(*m_castleBlue), Flat(*m_castleRed)};
    m_drawPath->SetPathPointsBlue(path);
    // With botAiDrawPath set, red's path is left alone here. Otherwise red gets the same two
    // points reversed, running from its own castle to the blue one.
    if (!m_config->Settings().botAiDrawPath) {
        std::reverse(path.begin(), path.end());
        m_drawPath->SetPathPointsRed(std::move(path));
    }
    CallWaitCountDownPopup();
}

void DrawPathPopup::CallWaitCountDownPopup() {
    // Both the stroke event and the time-out arrive here; the flag is set before the wait begins,
    // so only one count-down can follow.
    if (m_gameWorld->LevelStatus() != ILevel::ELevelStatus::Initial || m_wasSelected) return;
    m_wasSelected = true;
    StartRoutine(WaitCountDownRoutine());
}

engine::Routine DrawPathPopup::WaitCountDownRoutine() {
    co_await engine::WaitSeconds(1.0);
    m_uiViewsController->ShowCountDownPopup();
}

// --- count-down ---

void CountDownPopup::Inject(engine::di::Container& container) {
    Construct(container.Resolve<UIViewsController>(), container.Resolve<ILevel>());
}

void CountDownPopup::Construct(UIViewsController& uiViewsController, ILevel& gameWorld) {
    m_uiViewsController = &uiViewsController;
    m_gameWorld = &gameWorld;
}

void CountDownPopup::Start() { StartRoutine(CountRoutine()); }

engine::Routine CountDownPopup::CountRoutine() {
    static constexpr const char* kSteps[] = {"3", "2", "1", "Go!"};
    for (const char* step : kSteps) {
        Show(m_timerLabel, step);
        // Compares pointers, not text, which works because step is taken from this same array.
        // Copying the steps into strings would need another test.
        engine::Sound::Play(step == kSteps[3] ? SoundCues::CountdownGo : SoundCues::CountdownTick);
        co_await engine::WaitSeconds(1.0);
    }
    // Reached one second after "Go!" appears, four seconds after the start. The popups are told to
    // hide before the level starts.
    m_uiViewsController->HideAllPopups();
    m_gameWorld->StartLevel();
}

}  // namespace game
