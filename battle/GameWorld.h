#pragma once
// The referee of one level: its status, the obstacles placed before the first frame, the troop
// formations spawned once the player has chosen one, the objects shown for the selected unit icon,
// the living soldier counts and the outcome. A level is one load of the game scene; only the level
// number, kept in a shared IntVariable, outlives it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "modules/game_configuration/Config.h"
#include "vocabulary/ILevel.h"
#include "vocabulary/Signals.h"
#include "vocabulary/TypeVariable.h"
#include "vocabulary/UnitAssets.h"

namespace engine::di {
class SignalBus;
}

namespace game {

class UIViewsController;
class LevelTimer;

// ELevelStatus is the level interface's (GameWorld::ELevelStatus names it).
class GameWorld final : public engine::Behaviour, public ILevel {
public:
    struct IconUnitObject {
        EIconUnitType Type = EIconUnitType::Locked;
        engine::Ref<engine::SceneObject> Object;
    };

    // What the scene sets on the world. Templates and assets outlive the scene.
    struct Authoring {
        std::vector<IconUnitObject> iconUnits;
        engine::SceneObject* troopFormationBlueSpawnRoot = nullptr;
        engine::SceneObject* troopFormationRedSpawnRoot = nullptr;
        std::vector<const engine::Template*> troopFormationBlueTemplates;
        std::vector<const engine::Template*> troopFormationRedTemplates;
        IntVariable* levelVariable = nullptr;
        std::vector<const engine::Template*> obstacleTemplates;
        engine::SceneObject* obstaclesRoot = nullptr;
        const Weapon* weaponCatapult = nullptr;
        const Weapon* weaponBallista = nullptr;
    };

    // A level variable is required: without one there is nowhere to keep the level number.
    explicit GameWorld(Authoring authoring);

    void Inject(engine::di::Container& container) override;
    void Construct(engine::di::SignalBus& signalBus, MirelModules::GameConfiguration::Config& config,
                   UIViewsController& uiViewsController, LevelTimer& levelTimer);

    ELevelStatus LevelStatus() const override { return m_levelStatus; }
    void SetLevelStatus(ELevelStatus status) { m_levelStatus = status; }

    int CountTroopFormationsBlue() const override {
        return static_cast<int>(m_troopFormationBlueTemplates.size());
    }
    int CountTroopFormationsRed() const { return static_cast<int>(m_troopFormationRedTemplates.size()); }

    void StartLevel() override;
    void OnVictory(ELevelEndCause cause) override;
    void OnDefeat(ELevelEndCause cause) override;

    void AddLiveSoldier(ETeamSide teamSide) override;
    void RemoveLiveSoldier(ETeamSide teamSide) override;
    int CountLiveSoldiers(ETeamSide teamSide) const;

    // The weapons' configuration records, found by the weapons' ids at injection.
    const std::optional<MirelModules::GameConfiguration::Weapons>& WeaponCatapultConfig() const {
        return m_weaponCatapultConfig;
    }
    const std::optional<MirelModules::GameConfiguration::Weapons>& WeaponBallistaConfig() const {
        return m_weaponBallistaConfig;
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void GenerateLevel();
    void OnTroopFormationSelectedPopupSignal(const TroopFormationSelectedPopupSignal& signal);
    void OnIconUnitSelectedSignal(const IconUnitSelectedSignal& signal);
    void OnLevelStartedSignal(const LevelStartedSignal& signal);
    void OnLevelFinishedSignal(const LevelFinishedSignal& signal);
    void OnSoldierDeathSignal(const SoldierDeathSignal& signal);
    void OnTimesUp();
    void FinishLevel(bool won, ELevelEndCause cause);
    void ScheduleEndPopup(const char* methodName);

    ELevelStatus m_levelStatus = ELevelStatus::Initial;
    std::vector<IconUnitObject> m_iconUnits;
    engine::Ref<engine::SceneObject> m_troopFormationBlueSpawnRoot;
    engine::Ref<engine::SceneObject> m_troopFormationRedSpawnRoot;
    std::vector<const engine::Template*> m_troopFormationBlueTemplates;
    std::vector<const engine::Template*> m_troopFormationRedTemplates;
    IntVariable* m_levelVariable;
    std::vector<const engine::Template*> m_obstacleTemplates;
    engine::Ref<engine::SceneObject> m_obstaclesRoot;
    const Weapon* m_weaponCatapult;
    const Weapon* m_weaponBallista;
    std::optional<MirelModules::GameConfiguration::Weapons> m_weaponCatapultConfig;
    std::optional<MirelModules::GameConfiguration::Weapons> m_weaponBallistaConfig;
    engine::di::SignalBus* m_signalBus = nullptr;
    MirelModules::GameConfiguration::Config* m_config = nullptr;
    UIViewsController* m_uiViewsController = nullptr;
    LevelTimer* m_levelTimer = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> m_obstaclePoints;
    // Indexed by ETeamSide.
    std::array<int, 2> m_liveSoldiers{};
};

}  // namespace game
