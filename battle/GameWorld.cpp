/*
 * Runs a level from its obstacles to its outcome, driven by signals and the level timer. Construct
 * stores the injected services, which the other methods use without a null check.
 * LevelStartedSignal opens the level; then a side losing its last soldier, or the timer running
 * out, leads to OnVictory or OnDefeat, which schedule the end popup and fire LevelFinishedSignal.
 * m_levelStatus gates this path: icon selections and outcomes count only while it is LevelStarted.
 */
#include "battle/GameWorld.h"

#include <algorithm>
#include <stdexcept>

#include "battle/LevelTimer.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "screens/UIViewsController.h"

namespace game {

namespace {

using MirelModules::GameConfiguration::Config;
using MirelModules::GameConfiguration::Weapons;

// An empty list passes; only a null entry throws, already at construction, because the templates
// are later dereferenced without a check.
void RequireTemplates(const std::vector<const engine::Template*>& templates, const char* what) {
    if (std::any_of(templates.begin(), templates.end(),
                    [](const engine::Template* t) { return t == nullptr; })) {
        throw std::invalid_argument(std::string("GameWorld: a null entry in ") + what);
    }
}

// Returns a copy of the first record with the weapon's id, or nullopt for a null weapon or an
// unknown id. IsDragAndDrop takes nullopt as not drag-and-drop.
std::optional<Weapons> FindWeaponRecord(const Config& config, const Weapon* weapon) {
    if (weapon == nullptr) return std::nullopt;
    for (auto& record : config.Weapons()) {
        if (record.id == weapon->WeaponId()) return record;
    }
    return std::nullopt;
}

// With drag-and-drop on, the weapon is placed by dragging its icon instead of being shown.
bool IsDragAndDrop(const std::optional<Weapons>& record) { return record.has_value() && record->dragAndDrop; }

}  // namespace

GameWorld::GameWorld(Authoring authoring)
    : m_iconUnits(std::move(authoring.iconUnits)),
      m_troopFormationBlueSpawnRoot(authoring.troopFormationBlueSpawnRoot),
      m_troopFormationRedSpawnRoot(authoring.troopFormationRedSpawnRoot),
      m_troopFormationBlueTemplates(std::move(authoring.troopFormationBlueTemplates)),
      m_troopFormationRedTemplates(std::move(authoring.troopFormationRedTemplates)),
      m_levelVariable(authoring.levelVariable),
      m_obstacleTemplates(std::move(authoring.obstacleTemplates)),
      m_obstaclesRoot(authoring.obstaclesRoot),
      m_weaponCatapult(authoring.weaponCatapult),
      m_weaponBallista(authoring.weaponBallista) {
    if (m_levelVariable == nullptr) throw std::invalid_argument("GameWorld needs a level variable");
    RequireTemplates(m_troopFormationBlueTemplates, "the blue troop-formation templates");
    RequireTemplates(m_troopFormationRedTemplates, "the red troop-formation templates");
    RequireTemplates(m_obstacleTemplates, "the obstacle templates");
}

void GameWorld::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>(), container.Resolve<Config>(),
              container.Resolve<UIViewsController>(), container.Resolve<LevelTimer>());
}

void GameWorld::Construct(engine::di::SignalBus& signalBus, Config& config,
                          UIViewsController& uiViewsController, LevelTimer& levelTimer) {
    m_signalBus = &signalBus;
    m_config = &config;
    m_uiViewsController = &uiViewsController;
    m_levelTimer = &levelTimer;
    m_weaponCatapultConfig = FindWeaponRecord(config, m_weaponCatapult);
    m_weaponBallistaConfig = FindWeaponRecord(config, m_weaponBallista);
    m_levelStatus = ELevelStatus::Initial;
    // The level number never starts below 1: a stored 0 or -3 becomes 1, a stored 7 stays 7.
    m_levelVariable->SetValue(std::max(1, m_levelVariable->Value()));
}

// Needs Construct to have run. Each subscription here has its counterpart in OnDisable, so one
// added here must be removed there too.
void GameWorld::OnEnable() {
    m_signalBus->Subscribe(this, &GameWorld::OnTroopFormationSelectedPopupSignal);
    m_signalBus->Subscribe(this, &GameWorld::OnIconUnitSelectedSignal);
    m_signalBus->Subscribe(this, &GameWorld::OnLevelStartedSignal);
    m_signalBus->Subscribe(this, &GameWorld::OnLevelFinishedSignal);
    m_signalBus->Subscribe(this, &GameWorld::OnSoldierDeathSignal);
    m_levelTimer->OnTimesUp.AddListener(this, &GameWorld::OnTimesUp);
}

void GameWorld::OnDisable() {
    m_signalBus->Unsubscribe(this, &GameWorld::OnTroopFormationSelectedPopupSignal);
    m_signalBus->Unsubscribe(this, &GameWorld::OnIconUnitSelectedSignal);
    m_signalBus->Unsubscribe(this, &GameWorld::OnLevelStartedSignal);
    m_signalBus->Unsubscribe(this, &GameWorld::OnLevelFinishedSignal);
    m_signalBus->Unsubscribe(this, &GameWorld::OnSoldierDeathSignal);
    m_levelTimer->OnTimesUp.RemoveListener(this, &GameWorld::OnTimesUp);
}

void GameWorld::Start() { GenerateLevel(); }

// Puts each obstacle on a randomly drawn child marker of this object, using a marker at most once.
// The loop ends early when the markers run out, and places nothing when there are no templates.
void GameWorld::GenerateLevel() {
    m_obstaclePoints.clear();
    for (engine::SceneObject* marker : Owner().Children()) m_obstaclePoints.emplace_back(marker);

    const auto& settings = m_config->Settings();
    // Range leaves out its upper bound, as the index draws below depend on, so a minimum of 2 and
    // a maximum of 5 give 2, 3 or 4 obstacles.
    const int count = engine::Random::Range(settings.obstaclesMin, settings.obstaclesMax);
    for (int i = 0; i < count && !m_obstaclePoints.empty() && !m_obstacleTemplates.empty(); ++i) {
        const int point = engine::Random::Range(0, static_cast<int>(m_obstaclePoints.size()));
        const int choice = engine::Random::Range(0, static_cast<int>(m_obstacleTemplates.size()));
        const auto marker = m_obstaclePoints[static_cast<std::size_t>(point)];
        if (marker) {
            GetScene().Instantiate(*m_obstacleTemplates[static_cast<std::size_t>(choice)], marker->Position(),
                                   0.0f, m_obstaclesRoot.Get());
        }
        // The point is dropped even when its marker is gone, so such a draw uses up a turn and the
        // level gets one obstacle fewer.
        m_obstaclePoints.erase(m_obstaclePoints.begin() + point);
    }
}

void GameWorld::OnTroopFormationSelectedPopupSignal(const TroopFormationSelectedPopupSignal& signal) {
    const int index = signal.TroopFormationIndex;
    // An index outside the blue list spawns no formation at all, the red one included.
    if (index < 0 || index >= CountTroopFormationsBlue()) return;
    GetScene().Instantiate(*m_troopFormationBlueTemplates[static_cast<std::size_t>(index)],
                           m_troopFormationBlueSpawnRoot.Get());
    // The red formation is drawn at random, whatever index the player chose; with an empty red
    // list only the blue one appears.
    if (CountTroopFormationsRed() > 0) {
        const int red = engine::Random::Range(0, CountTroopFormationsRed());
        GetScene().Instantiate(*m_troopFormationRedTemplates[static_cast<std::size_t>(red)],
                               m_troopFormationRedSpawnRoot.Get());
    }
}

void GameWorld::OnIconUnitSelectedSignal(const IconUnitSelectedSignal& signal) {
    if (m_levelStatus != ELevelStatus::LevelStarted) return;
    if (signal.Type == EIconUnitType::Catapult && IsDragAndDrop(m_weaponCatapultConfig)) return;
    if (signal.Type == EIconUnitType::Ballista && IsDragAndDrop(m_weaponBallistaConfig)) return;

    auto found = std::find_if(m_iconUnits.begin(), m_iconUnits.end(),
                              [&](const IconUnitObject& entry) { return entry.Type == signal.Type; });
    // Returning before the loop below keeps the objects now shown when the selected type has none
    // of its own.
    if (found == m_iconUnits.end() || !found->Object) return;

    // PetardMan objects are left out of the hiding: once shown, they stay while another unit's
    // object is displayed.
    for (auto& entry : m_iconUnits) {
        if (entry.Object && entry.Type != EIconUnitType::PetardMan) entry.Object->SetActive(false);
    }
    found->Object->SetActive(true);
}

// Only fires the signal; the status changes when this object receives it in OnLevelStartedSignal.
void GameWorld::StartLevel() { m_signalBus->Fire(LevelStartedSignal{}); }

void GameWorld::OnLevelStartedSignal(const LevelStartedSignal&) {
    m_levelStatus = ELevelStatus::LevelStarted;
}

void GameWorld::OnLevelFinishedSignal(const LevelFinishedSignal&) {
    m_levelStatus = ELevelStatus::LevelFinished;
}

// RemoveLiveSoldier must have run before this signal arrives, or the last death would still read a
// count of 1 and end nothing. An empty Up side is a victory, an empty Down side a defeat.
void GameWorld::OnSoldierDeathSignal(const SoldierDeathSignal& signal) {
    if (signal.Soldier == nullptr) return;
    const ETeamSide side = signal.Soldier->TeamSide();
    if (CountLiveSoldiers(side) != 0) return;
    if (side == ETeamSide::Up) {
        OnVictory(ELevelEndCause::ArmyBeaten);
    } else {
        OnDefeat(ELevelEndCause::ArmyBeaten);
    }
}

// Only a strict majority wins: 5 Down against 4 Up is a victory, 4 against 4 a defeat.
void GameWorld::OnTimesUp() {
    if (CountLiveSoldiers(ETeamSide::Down) > CountLiveSoldiers(ETeamSide::Up)) {
        OnVictory(ELevelEndCause::TimeRanOut);
    } else {
        OnDefeat(ELevelEndCause::TimeRanOut);
    }
}

namespace {

std::size_t SideIndex(ETeamSide teamSide) { return teamSide == ETeamSide::Up ? 0 : 1; }

}  // namespace

void GameWorld::AddLiveSoldier(ETeamSide teamSide) { ++m_liveSoldiers[SideIndex(teamSide)]; }

void GameWorld::RemoveLiveSoldier(ETeamSide teamSide) {
    int& count = m_liveSoldiers[SideIndex(teamSide)];
    // A count below zero would pass the `!= 0` test in OnSoldierDeathSignal, and the beaten side
    // would never end the level.
    if (count == 0) throw std::logic_error("GameWorld: a soldier left a side that has no living soldier");
    --count;
}

int GameWorld::CountLiveSoldiers(ETeamSide teamSide) const { return m_liveSoldiers[SideIndex(teamSide)]; }

void GameWorld::OnVictory(ELevelEndCause cause) {
    if (m_levelStatus != ELevelStatus::LevelStarted) return;
    // Raised before FinishLevel fires, so listeners to the finished signal already read the next
    // level: after a win on level 4 they see 5. A defeat leaves the number alone.
    m_levelVariable->SetValue(m_levelVariable->Value() + 1);
    ScheduleEndPopup(UIViewsController::ShowVictoryPopupMethod);
    FinishLevel(true, cause);
}

void GameWorld::OnDefeat(ELevelEndCause cause) {
    if (m_levelStatus != ELevelStatus::LevelStarted) return;
    ScheduleEndPopup(UIViewsController::ShowDefeatPopupMethod);
    FinishLevel(false, cause);
}

// The popup's method is passed by name, together with the configured wait, to the views
// controller, which has to have a method of that name.
void GameWorld::ScheduleEndPopup(const char* methodName) {
    m_uiViewsController->Invoke(methodName, m_config->Settings().waitFinishedLevelPopup);
}

// Leaves m_levelStatus alone: OnLevelFinishedSignal sets it when the signal comes back, and from
// then on further outcomes are ignored.
void GameWorld::FinishLevel(bool won, ELevelEndCause cause) {
    LevelFinishedSignal finished;
    finished.Won = won;
    finished.Cause = cause;
    m_signalBus->Fire(finished);
}

}  // namespace game
