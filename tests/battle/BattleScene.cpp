/*
 * Builds the config text and the scene that the battle tests play in. The constructor prepares the
 * config and the project objects and ties BuildContent to scene 0; a test then sets the public
 * fields, and Load() runs BuildContent, which reads them. GameWorld, the installer and the
 * components receive raw pointers to assets and templates owned by BattleScene, so it has to
 * outlive their use. The remaining methods look things up in the loaded scene or feed it contacts,
 * and need Load() first.
 */
#include "tests/battle/BattleScene.h"

#include "engine/di/SignalBus.h"
#include "engine/ui/Label.h"
#include "input/DrawPath.h"
#include "input/GameWorldBounds.h"
#include "input/UITouchDetector.h"
#include "screens/SceneLoader.h"
#include "tests/battle/StandInViews.h"
#include "tests/support/SettingsJson.h"
#include "units/UnitGroups.h"

namespace game::testing {

// Splices each weapon's numbers into a JSON object as they are, so they must be whole members with
// no comma at either end. The ballista with drag and drop off becomes
// {"id":"ballista","radiusMin":1,"radiusMax":6,"reloadTime":1,"damageRadius":0.5,"dragAndDrop":false,"autoShoot":false,"force":5}.
// The two records are joined by a comma before SettingsJson receives them.
std::string MakeConfigText(const BattleSettings& s) {
    const auto weapon = [](const char* id, const char* numbers, bool dragAndDrop) {
        return std::string(R"({"id":")") + id + R"(",)" + numbers + R"(,"dragAndDrop":)" +
               (dragAndDrop ? "true" : "false") + R"(,"autoShoot":false,"force":5})";
    };
    return SettingsJson(
        {.levelTime = s.levelTime,
         .obstaclesMin = s.obstaclesMin,
         .obstaclesMax = s.obstaclesMax,
         .waitFinishedLevelPopup = s.waitFinishedLevelPopup},
        weapon("ballista", R"("radiusMin":1,"radiusMax":6,"reloadTime":1,"damageRadius":0.5)",
               s.ballistaDragAndDrop) +
            "," +
            weapon("catapult", R"("radiusMin":2,"radiusMax":8,"reloadTime":2,"damageRadius":1)",
                   s.catapultDragAndDrop));
}

BattleScene::BattleScene(BattleSettings settings, int markerCount, int levelStart)
    : m_settings(settings),
      m_markerCount(markerCount),
      m_configText(kConfigPath, MakeConfigText(settings)),
      m_services(engine::EngineServicesSetup::ForTests(nullptr, 1234)),
      m_level(levelStart) {
    m_scene.Build([&] {
        auto& project = m_scene.CreateObject("ProjectContext");
        project.SetAppWide(true);
        project.AddBehaviour<ProjectInstaller>();
        // This is the path that m_configText overrides, which is how the settings of one test
        // reach the game as ordinary config text.
        project.CreateChild("Config").AddBehaviour<MirelModules::GameConfiguration::Config>(kConfigPath);
    });
    // The builder runs at load time, not here. That gap lets a test change the soldier counts or
    // hooks after construction and still have them take effect.
    m_scene.RegisterScene(0, [this](engine::Scene&) { BuildContent(); });
}

BattleScene::~BattleScene() = default;

void BattleScene::Load() { m_scene.LoadSceneNow(0); }

void BattleScene::BuildContent() {
    // A rebuild starts with empty lists: the icon list would otherwise keep pointers to objects of
    // the previous build, and IconObject would return the first, outdated match.
    m_templates.clear();
    m_iconObjects.clear();
    auto& installerObject = m_scene.CreateObject("SceneContext");
    auto& installer = installerObject.AddBehaviour<GameInstaller>();

    m_scene.CreateObject("Ships").AddBehaviour<ShipsController>();
    m_scene.CreateObject("Weapons").AddBehaviour<WeaponsController>();
    // Objects under construction are not found by name yet: keep the group object at hand.
    auto& castles = m_scene.CreateObject("Castles");
    castles.AddBehaviour<CastlesController>();
    auto& soldiers = m_scene.CreateObject("Soldiers");
    soldiers.AddBehaviour<SoldiersController>();
    m_scene.CreateObject("SceneLoader").AddBehaviour<SceneLoader>(0);
    m_scene.CreateObject("DrawPath").AddBehaviour<DrawPath>();
    if (withTouchDetector) m_scene.CreateObject("TouchDetector").AddBehaviour<UITouchDetector>();
    auto& bounds = m_scene.CreateObject("Bounds");
    auto& leftUpper = m_scene.CreateObject("LeftUpper", &bounds);
    leftUpper.SetPosition({-5, 8, 0});
    auto& rightLower = m_scene.CreateObject("RightLower", &bounds);
    rightLower.SetPosition({5, -8, 0});
    // The corners span x from -5 to 5 and y from 8 down to -8. They are made first because the
    // behaviour takes their addresses.
    bounds.AddBehaviour<GameWorldBounds>(&leftUpper, &rightLower);

    BuildStandInViews(m_scene, popups);

    auto& timerObject = m_scene.CreateObject("LevelTimer");
    auto& timerLabel = m_scene.CreateObject("TimerLabel", m_scene.FindObject("GameView", true));
    timerObject.AddBehaviour<LevelTimer>(&timerLabel.AddBehaviour<engine::Label>());

    // Templates and icon objects.
    auto makeTemplate = [this](const std::string& kind) {
        // GameWorld gets the raw pointer while m_templates keeps ownership. Holding each template
        // through a unique_ptr keeps its address fixed when the vector grows. The builder runs
        // later, at each spawn, so it captures the kind by value.
        m_templates.push_back(
            std::make_unique<engine::Template>(kind, [this, kind](engine::SceneObject& root) {
                root.AddBehaviour<SpawnedMarker>(kind);
                // With start position 0, rfind is a prefix test: "FormationBlue0" passes and
                // "Obstacle" does not, so obstacles never get the formation content.
                if (formationContent && kind.rfind("Formation", 0) == 0) formationContent(root);
            }));
        return m_templates.back().get();
    };
    GameWorld::Authoring authoring;
    // The obstacle templates share one kind, so Spawned("Obstacle") gathers them all. The
    // formations have a kind each, which lets a test see which index was chosen. A count of 0
    // leaves the list empty.
    for (int i = 0; i < obstacleTemplateCount; ++i)
        authoring.obstacleTemplates.push_back(makeTemplate("Obstacle"));
    authoring.troopFormationBlueTemplates = {makeTemplate("FormationBlue0"), makeTemplate("FormationBlue1")};
    authoring.troopFormationRedTemplates = {makeTemplate("FormationRed0"), makeTemplate("FormationRed1")};
    authoring.troopFormationBlueSpawnRoot = &m_scene.CreateObject("BlueSpawn");
    authoring.troopFormationRedSpawnRoot = &m_scene.CreateObject("RedSpawn");
    authoring.obstaclesRoot = &m_scene.CreateObject("Obstacles");
    authoring.levelVariable = &m_level;
    authoring.weaponBallista = &m_ballista;
    authoring.weaponCatapult = &m_catapult;
    auto& icons = m_scene.CreateObject("IconObjects");
    for (auto type :
         {EIconUnitType::Ballista, EIconUnitType::Catapult, EIconUnitType::PetardMan, EIconUnitType::Ship}) {
        auto& object = m_scene.CreateObject("Icon" + std::to_string(static_cast<int>(type)), &icons);
        // Icon objects start hidden, so one that is active later was shown by a selection.
        object.SetActive(false);
        m_iconObjects.emplace_back(type, &object);
        authoring.iconUnits.push_back({type, &object});
    }

    auto& world = m_scene.CreateObject("GameWorld");
    for (int i = 0; i < m_markerCount; ++i) {
        // Marker i stands at (i, 2i), for example marker 3 at (3, 6). No two positions coincide,
        // so a test can recognise a marker by position alone.
        m_scene.CreateObject("Marker" + std::to_string(i), &world).SetPosition({float(i), float(2 * i), 0});
    }
    world.AddBehaviour<GameWorld>(std::move(authoring));

    auto& blue = m_scene.CreateObject("CastleBlue", &castles);
    blue.SetPosition({0, -6, 0});
    auto& red = m_scene.CreateObject("CastleRed", &castles);
    red.SetPosition({0, 6, 0});
    // Red first in the scene: the ids, not the order, decide which castle is which.
    auto& redCastle = red.AddBehaviour<CastleComponent>(&m_castleRed);
    auto& blueCastle = blue.AddBehaviour<CastleComponent>(&m_castleBlue);
    // The castles exist only from here on, though the installer was added at the top. The
    // arguments go blue first, the reverse of the order in which the components were added.
    installer.SetCastleComponents(&blueCastle, &redCastle);
    installer.SetBotSettingsCollection(&m_bots);

    for (int i = 0; i < blueSoldiers; ++i) {
        // The soldiers of a side share one asset, and its team side is what Soldiers() and Kill()
        // go by.
        m_scene.CreateObject("Blue" + std::to_string(i), &soldiers)
            .AddBehaviour<SoldierComponent>(&m_soldierBlue);
    }
    for (int i = 0; i < redSoldiers; ++i) {
        m_scene.CreateObject("Red" + std::to_string(i), &soldiers)
            .AddBehaviour<SoldierComponent>(&m_soldierRed);
    }
    if (extraContent) extraContent(m_scene);
}

// These accessors resolve on each call and store nothing, so after another load they do not hand
// out a pointer kept from the earlier build.
GameWorld& BattleScene::World() const { return m_scene.Container().Resolve<GameWorld>(); }
LevelTimer& BattleScene::Timer() const { return m_scene.Container().Resolve<LevelTimer>(); }
UIViewsController& BattleScene::Views() const { return m_scene.Container().Resolve<UIViewsController>(); }
CastleComponent& BattleScene::CastleBlue() const {
    // Both castles have the same type, so the id is needed to tell them apart.
    return m_scene.Container().Resolve<CastleComponent>(GameInstaller::CASTLE_BLUE);
}
CastleComponent& BattleScene::CastleRed() const {
    return m_scene.Container().Resolve<CastleComponent>(GameInstaller::CASTLE_RED);
}
engine::di::SignalBus& BattleScene::Bus() const {
    return m_scene.Container().Resolve<engine::di::SignalBus>();
}

std::string BattleScene::TimerLabelText() const {
    return m_scene.FindObject("TimerLabel", true)->GetBehaviour<engine::Label>()->Text();
}

std::vector<SoldierComponent*> BattleScene::Soldiers(ETeamSide side) const {
    std::vector<SoldierComponent*> found;
    for (auto* soldier : m_scene.FindAll<SoldierComponent>(true)) {
        if (soldier->Soldier()->TeamSide() == side) found.push_back(soldier);
    }
    return found;
}

// Calls the soldier's contact handler directly, without physics. The layer is that of the other
// side's projectile: a Down soldier is hit by "RedProjectile", an Up soldier by "BlueProjectile".
void BattleScene::Kill(SoldierComponent& soldier) {
    engine::Contact2D contact;
    contact.otherLayerName =
        soldier.Soldier()->TeamSide() == ETeamSide::Down ? "RedProjectile" : "BlueProjectile";
    soldier.OnContactBegin2D(contact);
}

void BattleScene::TouchCastle(CastleComponent& castle, const std::string& layerName) {
    engine::Contact2D contact;
    contact.otherLayerName = layerName;
    castle.OnContactBegin2D(contact);
}

// Compares the kind the marker recorded, not the object's name, and needs the full text:
// "FormationBlue" finds nothing where "FormationBlue1" does.
std::vector<engine::SceneObject*> BattleScene::Spawned(const std::string& kind) const {
    std::vector<engine::SceneObject*> found;
    for (auto* marker : m_scene.FindAll<SpawnedMarker>(true)) {
        if (marker->kind == kind) found.push_back(&marker->Owner());
    }
    return found;
}

// Returns the children of GameWorld unfiltered, so another object put under it would count as a
// marker too.
std::vector<engine::SceneObject*> BattleScene::Markers() const {
    auto* world = m_scene.FindObject("GameWorld", true);
    return world->Children();
}

// Gives null for a type without an object, such as Molotov or Locked; callers that dereference the
// result must stay with the four types built above.
engine::SceneObject* BattleScene::IconObject(EIconUnitType type) const {
    for (auto& [t, object] : m_iconObjects) {
        if (t == type) return object;
    }
    return nullptr;
}

}  // namespace game::testing
