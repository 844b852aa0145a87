#include "tests/units/WeaponsScene.h"

#include <sstream>

#include "battle/LevelTimer.h"
#include "battle/ProjectInstaller.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"
#include "modules/game_configuration/Config.h"
#include "screens/UIViewsController.h"
#include "units/UnitGroups.h"
#include "units/weapons/WeaponTemplates.h"

namespace game::testing {

namespace {

void WriteRecord(std::ostringstream& json, const char* id, const WeaponRecord& r) {
    json << R"({"id":")" << id << R"(","radiusMin":)" << r.radiusMin << R"(,"radiusMax":)" << r.radiusMax
         << R"(,"reloadTime":)" << r.reloadTime << R"(,"damageRadius":)" << r.damageRadius
         << R"(,"dragAndDrop":)" << (r.dragAndDrop ? "true" : "false") << R"(,"autoShoot":)"
         << (r.autoShoot ? "true" : "false") << R"(,"force":)" << r.force << "}";
}

// Binds what the weapons and the world ask for: a bus with the game's signals and the scene's
// single behaviours. Created first, so it is injected first.
class TestInstaller final : public engine::Behaviour {
public:
    void Inject(engine::di::Container& container) override {
        auto& bus = container.BindNew<engine::di::SignalBus>();
        bus.DeclareSignal<WeaponShootSignal>();
        bus.DeclareSignal<ShipExplodeSignal>();
        bus.DeclareSignal<LevelStartedSignal>();
        bus.DeclareSignal<LevelFinishedSignal>();
        bus.DeclareSignal<SoldierDeathSignal>();
        bus.DeclareSignal<IconUnitSelectedSignal>();
        bus.DeclareSignal<TroopFormationSelectedPopupSignal>();
        container.BindInstance<GameWorld>(GetScene().FindFirst<GameWorld>(true));
        container.BindInstance<LevelTimer>(GetScene().FindFirst<LevelTimer>(true));
        container.BindInstance<UIViewsController>(GetScene().FindFirst<UIViewsController>(true));
    }
};

// Stands in for the troop behaviour the bot looks for.
class TestTroop final : public engine::Behaviour {};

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
    UIViewsController::Authoring authoring;
    authoring.viewManager = &manager;
    authoring.loadingView = &view("LoadingView");
    authoring.startView = &view("StartView");
    authoring.searchingOpponentView = &view("SearchingOpponentView");
    authoring.gameView = &view("GameView");
    authoring.playButton =
        &scene.CreateObject("PlayButton", &authoring.startView->Owner()).AddBehaviour<engine::Button>();
    for (const char* name : {UIViewsController::VictoryPopupName, UIViewsController::DefeatPopupName,
                             UIViewsController::ExitPopupName, UIViewsController::TroopFormationPopupName,
                             UIViewsController::DrawPathPopupName, UIViewsController::CountDownPopupName}) {
        manager.RegisterPopup(name, engine::Template(name, [](engine::SceneObject&) {}));
    }
    scene.CreateObject("UIViewsController").AddBehaviour<UIViewsController>(authoring);
}

}  // namespace

std::string MakeConfigText(const WeaponsConfig& config) {
    std::ostringstream json;
    json << R"({"variant":"test","settings":[{"id":"main","levelTime":600,"shipDamageRadius":1.5,"shipSpeed":2,)"
         << R"("obstaclesMin":0,"obstaclesMax":0,"troopDurationPath":10,"botAiDrawPath":false,"canControlRedWeapons":)"
         << (config.canControlRedWeapons ? "true" : "false") << R"(,"waitFinishedLevelPopup":1}],"weapons":[)";
    WriteRecord(json, "ballista", config.ballista);
    json << ",";
    WriteRecord(json, "catapult", config.catapult);
    json << "]}";
    return json.str();
}

WeaponsScene::WeaponsScene(WeaponsConfig config) : m_configText(kConfigPath, MakeConfigText(config)) {
    engine::Random::Seed(77);
    engine::Layers::Define(4, ProjectileComponent::WaterLayerName);
    engine::Layers::Define(8, "Blue");
    engine::Layers::Define(9, "Red");
    engine::Layers::Define(10, "BlueProjectile");
    engine::Layers::Define(11, "RedProjectile");
    // Projectiles pass through each other, as in the game's layer matrix.
    for (const char* a : {"BlueProjectile", "RedProjectile"}) {
        for (const char* b : {"BlueProjectile", "RedProjectile"}) m_physics.SetLayerCollision(a, b, false);
    }
    m_time.SetFixedDeltaTime(kFrame);
    m_inputSystem.AttachTo(m_loop);
    m_eventSystem.AttachTo(m_loop);
    m_tweens.MakeCurrent();
    m_tweens.AttachTo(m_loop);
    m_physics.AttachTo(m_loop);
    bolt.type = EWeaponType::Ballista;
    stone.type = EWeaponType::Catapult;
    WeaponComponent::SetTroopFinder(WeaponComponent::FinderOf<TestTroop>());
    m_scene.Build([&] {
        auto& project = m_scene.CreateObject("ProjectContext");
        project.SetAppWide(true);
        project.AddBehaviour<ProjectInstaller>();
        project.CreateChild("Config").AddBehaviour<MirelModules::GameConfiguration::Config>(kConfigPath);
    });
    m_scene.RegisterScene(0, [this](engine::Scene&) { BuildContent(m_content); });
}

WeaponsScene::~WeaponsScene() {
    WeaponComponent::SetTroopFinder({});
    engine::Layers::ResetNames();
}

void WeaponsScene::Load(const std::function<void(WeaponsScene&)>& content) {
    m_content = content;
    m_scene.LoadSceneNow(0);
    m_shots.clear();
    m_shotConnection = Bus().Connect<WeaponShootSignal>([this](const WeaponShootSignal& s) { m_shots.push_back(s.Weapon); });
}

void WeaponsScene::BuildContent(const std::function<void(WeaponsScene&)>& content) {
    m_scene.CreateObject("SceneContext").AddBehaviour<TestInstaller>();
    BuildViews(m_scene);
    m_scene.CreateObject("LevelTimer").AddBehaviour<LevelTimer>(nullptr);
    GameWorld::Authoring authoring;
    authoring.levelVariable = &m_level;
    m_scene.CreateObject("GameWorld").AddBehaviour<GameWorld>(std::move(authoring));
    auto& camera = m_scene.CreateObject("MainCamera").AddBehaviour<engine::Camera>();
    camera.SetOrthographicSize(10.0f);
    m_scene.CreateObject("Weapons").AddBehaviour<WeaponsController>();
    if (content) content(*this);
}

GameWorld& WeaponsScene::World() { return m_scene.Container().Resolve<GameWorld>(); }
engine::di::SignalBus& WeaponsScene::Bus() { return m_scene.Container().Resolve<engine::di::SignalBus>(); }
engine::SceneObject& WeaponsScene::Weapons() const { return *m_scene.FindObject("Weapons", true); }

void WeaponsScene::StartLevel() { World().StartLevel(); }
void WeaponsScene::FinishLevel() { Bus().Fire(LevelFinishedSignal{}); }

void WeaponsScene::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_loop.RunFrame(kFrame);
}

void WeaponsScene::RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

engine::Vec2 WeaponsScene::ScreenOf(engine::Vec2 world) const {
    return engine::Camera::Main()->WorldToScreen({world.x, world.y, 0.0f});
}

void WeaponsScene::Press(int inFrames, engine::Vec2 world) { m_input.Press(m_input.Frame() + inFrames, ScreenOf(world)); }
void WeaponsScene::Move(int inFrames, engine::Vec2 world) { m_input.Move(m_input.Frame() + inFrames, ScreenOf(world)); }
void WeaponsScene::Release(int inFrames, engine::Vec2 world) {
    m_input.Release(m_input.Frame() + inFrames, ScreenOf(world));
}

std::vector<ProjectileComponent*> WeaponsScene::Projectiles() const { return m_scene.FindAll<ProjectileComponent>(); }

ProjectileTemplate WeaponsScene::BoltTemplate(ETeamSide side) const {
    ProjectileTemplateSettings settings;
    settings.name = "Bolt";
    settings.projectile = &bolt;
    settings.layerName = side == ETeamSide::Up ? "RedProjectile" : "BlueProjectile";
    return MakeProjectileTemplate(settings);
}

ProjectileTemplate WeaponsScene::StoneTemplate(ETeamSide side) const {
    ProjectileTemplateSettings settings;
    settings.name = "Stone";
    settings.projectile = &stone;
    settings.layerName = side == ETeamSide::Up ? "RedProjectile" : "BlueProjectile";
    return MakeProjectileTemplate(settings);
}

WeaponComponent& WeaponsScene::AddWeapon(const std::string& name, ETeamSide side, EWeaponType type,
                                         engine::Vec2 position, bool inScene) {
    const bool isCatapult = type == EWeaponType::Catapult;
    auto recipe = isCatapult ? MakeCatapultTemplate(side, catapult, StoneTemplate(side), inScene)
                             : MakeBallistaTemplate(side, ballista, BoltTemplate(side), inScene);
    auto& object = m_scene.Instantiate(recipe, {position.x, position.y, 0.0f}, side == ETeamSide::Up ? 180.0f : 0.0f,
                                       &Weapons());
    object.SetName(name);
    return *object.GetBehaviour<WeaponComponent>();
}

engine::SceneObject& WeaponsScene::AddTroop(const std::string& name, engine::Vec2 position) {
    auto& troop = m_scene.CreateObject(name);
    troop.SetPosition({position.x, position.y, 0.0f});
    troop.AddBehaviour<TestTroop>();
    return troop;
}

}  // namespace game::testing
