#include "tests/units/troops/TroopsScene.h"

#include <sstream>

#include "battle/GameInstaller.h"
#include "battle/LevelTimer.h"
#include "battle/ProjectInstaller.h"
#include "battle/Signals.h"
#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"
#include "input/DrawPath.h"
#include "input/GameWorldBounds.h"
#include "input/UITouchDetector.h"
#include "modules/game_configuration/Config.h"
#include "screens/SceneLoader.h"
#include "screens/UIViewsController.h"
#include "units/UnitGroups.h"
#include "units/troops/TroopTemplates.h"

namespace troops_test {

using game::ETeamSide;

namespace {

// The four views the screen controller needs; the troops never look at them.
void BuildViews(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    auto& manager = canvas.AddBehaviour<engine::ViewManager>();
    auto view = [&](const char* name) -> engine::View& {
        auto& object = scene.CreateObject(name, &canvas);
        object.SetActive(false);
        auto& v = object.AddBehaviour<engine::View>();
        manager.RegisterView(name, v);
        return v;
    };
    game::UIViewsController::Authoring authoring;
    authoring.viewManager = &manager;
    authoring.loadingView = &view("LoadingView");
    authoring.startView = &view("StartView");
    authoring.searchingOpponentView = &view("SearchingOpponentView");
    authoring.gameView = &view("GameView");
    scene.CreateObject("UIViewsController").AddBehaviour<game::UIViewsController>(authoring);
}

}  // namespace

std::string MakeConfigText(const TroopSettings& settings) {
    std::ostringstream json;
    json << R"({"variant":"test","settings":[{"id":"main","levelTime":)" << settings.levelTime
         << R"(,"shipDamageRadius":1.5,"shipSpeed":2,"obstaclesMin":0,"obstaclesMax":0,"troopDurationPath":)"
         << settings.troopDurationPath << R"(,"botAiDrawPath":)"
         << (settings.botAiDrawPath ? "true" : "false")
         << R"(,"canControlRedWeapons":false,"waitFinishedLevelPopup":1}],"weapons":[]})";
    return json.str();
}

TroopsScene::TroopsScene(TroopSettings settings)
    : m_settings(settings), m_configText(kConfigPath, MakeConfigText(settings)) {
    engine::MainThread::BindToCurrentThread();
    engine::Random::Seed(7);
    engine::Layers::Define(8, kBlueLayer);
    engine::Layers::Define(9, kRedLayer);
    engine::Layers::Define(10, kBlueProjectileLayer);
    engine::Layers::Define(11, kRedProjectileLayer);
    engine::Layers::Define(12, kCastleBlueLayer);
    engine::Layers::Define(13, kCastleRedLayer);
    m_time.SetFixedDeltaTime(kFrame);
    m_tweens.MakeCurrent();
    m_tweens.AttachTo(m_loop);
    m_inputSystem.AttachTo(m_loop);
    m_physics.AttachTo(m_loop);
    m_scene.Build([&] {
        auto& project = m_scene.CreateObject("ProjectContext");
        project.SetAppWide(true);
        project.AddBehaviour<game::ProjectInstaller>();
        project.CreateChild("Config").AddBehaviour<MirelModules::GameConfiguration::Config>(kConfigPath);
    });
}

TroopsScene::~TroopsScene() {
    engine::async::DiscardMainThreadWork();
    engine::Layers::ResetNames();
}

void TroopsScene::Load() {
    game::TroopFormationTemplateSettings blue;
    blue.name = "FormationBlue";
    blue.troop = &m_troopBlue;
    blue.soldier = &m_soldierBlue;
    blue.offsets = blueOffsets;
    blue.layerName = kBlueLayer;
    game::TroopFormationTemplateSettings red = blue;
    red.name = "FormationRed";
    red.troop = &m_troopRed;
    red.soldier = &m_soldierRed;
    red.offsets = redOffsets;
    red.layerName = kRedLayer;
    m_formationsBlue = {game::MakeTroopFormationTemplate(blue)};
    m_formationsRed = {game::MakeTroopFormationTemplate(red)};
    m_scene.RegisterScene(0, [this](engine::Scene&) { BuildContent(); });
    m_scene.LoadSceneNow(0);
}

void TroopsScene::BuildContent() {
    auto& installer = m_scene.CreateObject("SceneContext").AddBehaviour<game::GameInstaller>();
    m_scene.CreateObject("MainCamera").AddBehaviour<engine::Camera>().SetOrthographicSize(10.0f);
    m_scene.CreateObject("Ships").AddBehaviour<game::ShipsController>();
    m_scene.CreateObject("Weapons").AddBehaviour<game::WeaponsController>();
    m_scene.CreateObject("Soldiers").AddBehaviour<game::SoldiersController>();
    auto& castles = m_scene.CreateObject("Castles");
    castles.AddBehaviour<game::CastlesController>();
    m_scene.CreateObject("SceneLoader").AddBehaviour<game::SceneLoader>(0);
    m_scene.CreateObject("DrawPath").AddBehaviour<game::DrawPath>();
    m_scene.CreateObject("TouchDetector").AddBehaviour<game::UITouchDetector>();
    auto& bounds = m_scene.CreateObject("Bounds");
    auto& leftUpper = m_scene.CreateObject("LeftUpper", &bounds);
    leftUpper.SetPosition({-5, 9, 0});
    auto& rightLower = m_scene.CreateObject("RightLower", &bounds);
    rightLower.SetPosition({5, -9, 0});
    bounds.AddBehaviour<game::GameWorldBounds>(&leftUpper, &rightLower);
    BuildViews(m_scene);
    m_scene.CreateObject("LevelTimer").AddBehaviour<game::LevelTimer>(nullptr);

    auto castle = [&](const char* name, engine::Vec3 position, const game::Castle& asset,
                      const char* layer) -> game::CastleComponent& {
        auto& object = m_scene.CreateObject(name, &castles);
        object.SetPosition(position);
        object.SetLayer(layer);
        object.AddBehaviour<engine::BoxCollider2D>(engine::Vec2{2.0f, 1.0f});
        return object.AddBehaviour<game::CastleComponent>(&asset);
    };
    game::CastleComponent* blueCastle = nullptr;
    game::CastleComponent* redCastle = nullptr;
    if (redCastleFirst) redCastle = &castle("CastleRed", redCastlePosition, m_castleRed, kCastleRedLayer);
    blueCastle = &castle("CastleBlue", blueCastlePosition, m_castleBlue, kCastleBlueLayer);
    if (!redCastleFirst) redCastle = &castle("CastleRed", redCastlePosition, m_castleRed, kCastleRedLayer);
    installer.SetCastleComponents(blueCastle, redCastle);
    installer.SetBotSettingsCollection(&m_bots);

    auto& icons = m_scene.CreateObject("IconUnitObjects");
    auto& petardObject = m_scene.CreateObject("PetardMen", &icons);
    petardObject.SetActive(false);
    for (std::size_t i = 0; i < petardMen.size(); ++i) {
        auto [side, position] = petardMen[i];
        game::PetardManTemplateSettings petard;
        petard.name = "PetardMan" + std::to_string(i);
        petard.soldier = &SoldierAsset(side);
        petard.localPosition = position;
        petard.layerName = side == ETeamSide::Down ? kBlueLayer : kRedLayer;
        m_scene.Instantiate(game::MakePetardManTemplate(petard), &petardObject);
    }

    game::GameWorld::Authoring authoring;
    authoring.iconUnits.push_back({game::EIconUnitType::PetardMan, &petardObject});
    authoring.troopFormationBlueSpawnRoot = &m_scene.CreateObject("BlueSpawn");
    authoring.troopFormationBlueSpawnRoot->SetPosition(blueSpawn);
    authoring.troopFormationRedSpawnRoot = &m_scene.CreateObject("RedSpawn");
    authoring.troopFormationRedSpawnRoot->SetPosition(redSpawn);
    for (const auto& t : m_formationsBlue) authoring.troopFormationBlueTemplates.push_back(&t);
    for (const auto& t : m_formationsRed) authoring.troopFormationRedTemplates.push_back(&t);
    authoring.levelVariable = &m_level;
    m_scene.CreateObject("GameWorld").AddBehaviour<game::GameWorld>(std::move(authoring));
    if (extraContent) extraContent(m_scene);
}

game::GameWorld& TroopsScene::World() { return m_scene.Container().Resolve<game::GameWorld>(); }
engine::di::SignalBus& TroopsScene::Bus() { return m_scene.Container().Resolve<engine::di::SignalBus>(); }
game::DrawPath& TroopsScene::Path() { return m_scene.Container().Resolve<game::DrawPath>(); }
game::CastleComponent& TroopsScene::CastleBlue() {
    return *m_scene.FindObject("CastleBlue", true)->GetBehaviour<game::CastleComponent>();
}
game::CastleComponent& TroopsScene::CastleRed() {
    return *m_scene.FindObject("CastleRed", true)->GetBehaviour<game::CastleComponent>();
}

const game::Soldier& TroopsScene::SoldierAsset(ETeamSide side) const {
    return side == ETeamSide::Down ? m_soldierBlue : m_soldierRed;
}

void TroopsScene::SpawnFormations() { Bus().Fire(game::TroopFormationSelectedPopupSignal{0}); }

game::TroopComponent* TroopsScene::Formation(ETeamSide side) {
    for (auto* troop : m_scene.FindAll<game::TroopComponent>(true)) {
        if (troop->Troop()->TeamSide() == side) return troop;
    }
    return nullptr;
}

std::vector<game::SoldierComponent*> TroopsScene::Soldiers(ETeamSide side, bool includeInactive) {
    std::vector<game::SoldierComponent*> found;
    for (auto* soldier : m_scene.FindAll<game::SoldierComponent>(includeInactive)) {
        if (soldier->Soldier()->TeamSide() == side) found.push_back(soldier);
    }
    return found;
}

std::vector<game::PetardMan*> TroopsScene::PetardMen() { return m_scene.FindAll<game::PetardMan>(true); }

void TroopsScene::ShowPetardMen() {
    Bus().Fire(game::IconUnitSelectedSignal{game::EIconUnitType::PetardMan});
}

engine::SceneObject& TroopsScene::AddMovingBody(const std::string& name, const std::string& layerName,
                                                engine::Vec2 position, engine::Vec2 velocity) {
    auto& object = m_scene.CreateObject(name);
    object.SetLayer(layerName);
    object.SetPosition({position.x, position.y, 0.0f});
    auto& body = object.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
    body.SetGravityScale(0.0f);
    body.SetVelocity(velocity);
    object.AddBehaviour<engine::CircleCollider2D>(0.15f);
    return object;
}

void TroopsScene::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_loop.RunFrame(kFrame);
}

void TroopsScene::RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

}  // namespace troops_test
