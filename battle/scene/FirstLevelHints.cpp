/*
 * Walks a new player through the first level by comparing what has been done so far with the state
 * of the battle. Signals and click events only set flags or record selected icons; Update reads
 * these each frame, picks at most one hint and passes it to Show. Inject must come before
 * OnEnable, which uses the resolved objects to subscribe. Start decides whether hints run at all,
 * and the end of the level switches them off until Start runs again.
 */
#include "battle/scene/FirstLevelHints.h"

#include "battle/GameWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Label.h"
#include "screens/UIViewsController.h"
#include "units/icons/IconUnit.h"
#include "units/ships/ShipComponent.h"
#include "vocabulary/ADrawnPaths.h"

namespace game {

FirstLevelHints::FirstLevelHints(engine::SceneObject* hint, engine::Label* text, int levelNumber, Texts texts)
    : m_hint(hint), m_text(text), m_levelNumber(levelNumber), m_texts(std::move(texts)) {}

void FirstLevelHints::Inject(engine::di::Container& container) {
    m_gameWorld = &container.Resolve<GameWorld>();
    m_uiViewsController = &container.Resolve<UIViewsController>();
    m_drawnPaths = &container.Resolve<ADrawnPaths>();
    m_signalBus = &container.Resolve<engine::di::SignalBus>();
}

void FirstLevelHints::OnEnable() {
    m_pathWatch = m_drawnPaths->EventOnClick().Connect([this] { m_pathDrawn = true; });
    m_signalBus->Subscribe(this, &FirstLevelHints::OnWeaponShoot);
    m_signalBus->Subscribe(this, &FirstLevelHints::OnIconUnitSelected);
    m_signalBus->Subscribe(this, &FirstLevelHints::OnLevelFinished);
    // Every ship of the level, those not on the field yet included.
    for (ShipComponent* ship : GetScene().FindAll<ShipComponent>(true))
        m_shipWatches.push_back(ship->EventOnClick().Connect([this] { m_shipBlown = true; }));
}

void FirstLevelHints::OnDisable() {
    m_pathWatch.Reset();
    // The callbacks capture this, so the connections are dropped with the component disabled.
    // Emptying the list also keeps the next OnEnable from adding a second watch for the same ship.
    m_shipWatches.clear();
    m_signalBus->Unsubscribe(this, &FirstLevelHints::OnWeaponShoot);
    m_signalBus->Unsubscribe(this, &FirstLevelHints::OnIconUnitSelected);
    m_signalBus->Unsubscribe(this, &FirstLevelHints::OnLevelFinished);
}

void FirstLevelHints::Start() {
    m_active = m_levelNumber == 1 && engine::Preferences().GetInt(PREFS_KEY, 0) == 0;
    Show(nullptr);
}

std::string FirstLevelHints::ShownText() const {
    // Hiding a hint leaves its text in the label, so the object's active state has to be checked
    // too.
    return m_hint && m_hint->ActiveSelf() && m_text ? m_text->Text() : std::string();
}

void FirstLevelHints::Show(const std::string* text) {
    if (!m_hint) return;
    m_hint->SetActive(text != nullptr);
    // Update calls this every frame, so the label is written just when the text differs.
    if (text != nullptr && m_text && m_text->Text() != *text) m_text->SetText(*text);
}

void FirstLevelHints::OnWeaponShoot(const WeaponShootSignal& signal) {
    if (signal.TeamSide == ETeamSide::Down) m_fired = true;
}

void FirstLevelHints::OnIconUnitSelected(const IconUnitSelectedSignal& signal) {
    m_selected.insert(signal.Type);
}

bool FirstLevelHints::Swiped() const {
    // With Ship at the centre first, a selection of {Ship} is no swipe; one more kind that is not
    // Locked makes it one.
    for (EIconUnitType type : m_selected) {
        if (type != m_firstIcon && type != EIconUnitType::Locked) return true;
    }
    return false;
}

void FirstLevelHints::OnLevelFinished(const LevelFinishedSignal& signal) {
    // Only a win is kept: a newcomer who lost meets the hints again on the retry.
    if (m_levelNumber == 1 && signal.Won) engine::Preferences().SetInt(PREFS_KEY, 1);
}

EIconUnitType FirstLevelHints::CentreIcon() const {
    for (const IconUnit* icon : GetScene().FindAll<IconUnit>()) {
        if (icon->IsAtCentre()) return icon->Type();
    }
    // Locked doubles as "none found", which makes Update look again on the next frame.
    return EIconUnitType::Locked;
}

const std::string* FirstLevelHints::BattleHint() const {
    // The first undone step wins. A ship tapped before the strip was swiped still counts: the
    // swipe hint shows, and after the swipe there is no hint left.
    if (!m_fired) return &m_texts.pullWeapon;
    if (!Swiped()) return &m_texts.swipeStrip;
    if (!m_shipBlown)
        return IconUnit::LastSelectedType() == EIconUnitType::Ship ? &m_texts.tapShip : &m_texts.pickShips;
    return nullptr;
}

void FirstLevelHints::Update() {
    if (!m_active) return;
    switch (m_gameWorld->LevelStatus()) {
        case GameWorld::ELevelStatus::Initial: {
            // Drawing a path hides the hint even if the prompt is still up.
            const bool drawing =
                !m_pathDrawn && m_uiViewsController->IsPopupShown(UIViewsController::DrawPathPopupName);
            Show(drawing ? &m_texts.drawPath : nullptr);
            return;
        }
        case GameWorld::ELevelStatus::LevelStarted:
            // Taken once an icon other than Locked is at the centre, then kept, because Swiped
            // measures later selections against it.
            if (m_firstIcon == EIconUnitType::Locked) m_firstIcon = CentreIcon();
            Show(BattleHint());
            return;
        case GameWorld::ELevelStatus::LevelFinished:
            Show(nullptr);
            m_active = false;
            return;
    }
}

}  // namespace game
