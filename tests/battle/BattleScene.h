#pragma once
// A small game scene for the battle tests: the installer, the world with its markers and
// templates, the timer, the screen controller with stand-in views, and soldiers the tests can kill.
#include <memory>
#include <string>
#include <vector>

#include "battle/GameInstaller.h"
#include "battle/GameWorld.h"
#include "battle/LevelTimer.h"
#include "battle/ProjectInstaller.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Contact2D.h"
#include "engine/platform/Resources.h"
#include "engine/services/EngineServices.h"
#include "modules/game_configuration/Config.h"
#include "screens/BotSettingsCollection.h"
#include "screens/UIViewsController.h"
#include "units/CastleComponent.h"
#include "units/SoldierComponent.h"
#include "vocabulary/TypeVariable.h"
#include "vocabulary/UnitAssets.h"

namespace game::testing {

struct BattleSettings {
    float levelTime = 60.0f;
    int obstaclesMin = 0;
    int obstaclesMax = 0;
    float waitFinishedLevelPopup = 1.0f;
    bool catapultDragAndDrop = false;
    bool ballistaDragAndDrop = false;
};

std::string MakeConfigText(const BattleSettings& settings);

// Marks objects made from a template, so tests can find them.
class SpawnedMarker final : public engine::Behaviour {
public:
    explicit SpawnedMarker(std::string madeFrom) : kind(std::move(madeFrom)) {}
    std::string kind;
};

class BattleScene {
public:
    static constexpr const char* kConfigPath = "Tests/BattleConfig";

    explicit BattleScene(BattleSettings settings = {}, int markerCount = 5, int levelStart = 1);
    ~BattleScene();

    // What the scene build adds; set before Load().
    int blueSoldiers = 2;
    int redSoldiers = 2;
    int obstacleTemplateCount = 2;
    bool withTouchDetector = true;
    // Run after the standard content inside the scene build (extra behaviours for a test).
    std::function<void(engine::Scene&)> extraContent;
    // Content added to each troop-formation template's root.
    std::function<void(engine::SceneObject&)> formationContent;
    // Registers popups of the test's own instead of bare ones (any not registered stay bare).
    std::function<void(engine::ViewManager&)> popups;

    void Load();

    GameWorld& World() const;
    LevelTimer& Timer() const;
    UIViewsController& Views() const;
    CastleComponent& CastleBlue() const;
    CastleComponent& CastleRed() const;
    engine::di::SignalBus& Bus() const;
    // The text the timer wrote into its label.
    std::string TimerLabelText() const;
    engine::Scene& Scene() { return m_services.GetScene(); }
    engine::FrameLoop& Loop() { return m_services.Loop(); }
    IntVariable& LevelVariable() { return m_level; }
    const Weapon& Ballista() const { return m_ballista; }
    const Weapon& Catapult() const { return m_catapult; }

    // The soldiers placed in the scene, by side.
    std::vector<SoldierComponent*> Soldiers(ETeamSide side) const;
    // A deadly contact from the enemy's side.
    void Kill(SoldierComponent& soldier);
    void TouchCastle(CastleComponent& castle, const std::string& layerName);
    std::vector<engine::SceneObject*> Spawned(const std::string& kind) const;
    std::vector<engine::SceneObject*> Markers() const;

    // Scene objects shown per icon kind.
    engine::SceneObject* IconObject(EIconUnitType type) const;

    void RunSeconds(double seconds) { Loop().RunFor(seconds); }
    void RunFrames(int frames) { Loop().RunFrames(frames); }

private:
    void BuildContent();

    BattleSettings m_settings;
    int m_markerCount;
    engine::Resources::ScopedOverride m_configText;
    mutable engine::EngineServices m_services;
    engine::Scene& m_scene{m_services.GetScene()};
    IntVariable m_level;
    Weapon m_ballista{EWeaponType::Ballista, "ballista"};
    Weapon m_catapult{EWeaponType::Catapult, "catapult"};
    game::Soldier m_soldierBlue{ETeamSide::Down};
    game::Soldier m_soldierRed{ETeamSide::Up};
    game::Castle m_castleBlue{ETeamSide::Down};
    game::Castle m_castleRed{ETeamSide::Up};
    BotSettingsCollection m_bots{"Alpha\nBravo\nCharlie"};
    std::vector<std::unique_ptr<engine::Template>> m_templates;
    std::vector<std::pair<EIconUnitType, engine::SceneObject*>> m_iconObjects;
};

}  // namespace game::testing
