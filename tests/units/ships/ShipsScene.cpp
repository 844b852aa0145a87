#include "tests/units/ships/ShipsScene.h"

#include <sstream>

#include "battle/LevelTimer.h"
#include "battle/Signals.h"
#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"
#include "modules/game_configuration/Config.h"
#include "screens/UIViewsController.h"
#include "units/UnitGroups.h"

namespace ships_test {

namespace {

// Binds what the world and the ships ask for: a bus with the game's signals and the scene's single
// behaviours. Created first, so it is injected first.
class ShipsTestInstaller final : public engine::Behaviour {
public:
    void Inject(engine::di::Container& container) override {
        auto& bus = container.BindNew<engine::di::SignalBus>();
        bus.DeclareSignal<game::WeaponShootSignal>();
        bus.DeclareSignal<game::ShipExplodeSignal>();
        bus.DeclareSignal<game::LevelStartedSignal>();
        bus.DeclareSignal<game::LevelFinishedSignal>();
        bus.DeclareSignal<game::SoldierDeathSignal>();
        bus.DeclareSignal<game::IconUnitSelectedSignal>();
        bus.DeclareSignal<game::TroopFormationSelectedPopupSignal>();
        container.BindInstance<game::GameWorld>(GetScene().FindFirst<game::GameWorld>(true));
        container.BindInstance<game::LevelTimer>(GetScene().FindFirst<game::LevelTimer>(true));
        container.BindInstance<game::UIViewsController>(GetScene().FindFirst<game::UIViewsController>(true));
    }
};

// The four views the screen controller needs; the ships never look at them.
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

std::string MakeConfigText(const ShipSettings& settings) {
    std::ostringstream json;
    json << R"({"variant":"test","settings":[{"id":"main","levelTime":600,"shipDamageRadius":)"
         << settings.shipDamageRadius << R"(,"shipSpeed":)" << settings.shipSpeed
         << R"(,"obstaclesMin":0,"obstaclesMax":0,"troopDurationPath":10,"botAiDrawPath":false,)"
         << R"("canControlRedWeapons":false,"waitFinishedLevelPopup":1}],"weapons":[]})";
    return json.str();
}

int ContactProbe::ShipContacts() const {
    int count = 0;
    for (const auto& contact : contacts) {
        if (contact.other != nullptr && contact.other->GetBehaviour<game::ShipComponent>() != nullptr) ++count;
    }
    return count;
}

ShipsScene::ShipsScene(ShipSettings settings) : m_configText(kConfigPath, MakeConfigText(settings)) {
    engine::MainThread::BindToCurrentThread();
    engine::Random::Seed(5);
    engine::Layers::Define(8, "Blue");
    engine::Layers::Define(9, "Red");
    engine::Layers::Define(12, kShipLayer);
    m_time.SetFixedDeltaTime(kFrame);
    m_inputSystem.AttachTo(m_loop);
    m_physics.AttachTo(m_loop);
    m_scene.Build([&] {
        // Only the configuration of the app-wide bindings: ships need no analytics.
        auto& project = m_scene.CreateObject("ProjectContext");
        project.SetAppWide(true);
        auto& config =
            project.CreateChild("Config").AddBehaviour<MirelModules::GameConfiguration::Config>(kConfigPath);
        m_scene.AppContainer().BindInstance<MirelModules::GameConfiguration::Config>(&config);
    });
}

ShipsScene::~ShipsScene() {
    engine::async::DiscardMainThreadWork();
    engine::Layers::ResetNames();
}

void ShipsScene::Load(const std::function<void(ShipsScene&)>& content) {
    m_scene.RegisterScene(0, [this, content](engine::Scene&) { BuildContent(content); });
    m_scene.LoadSceneNow(0);
}

void ShipsScene::BuildContent(const std::function<void(ShipsScene&)>& content) {
    m_scene.CreateObject("SceneContext").AddBehaviour<ShipsTestInstaller>();
    BuildViews(m_scene);
    m_scene.CreateObject("LevelTimer").AddBehaviour<game::LevelTimer>(nullptr);
    game::GameWorld::Authoring authoring;
    authoring.levelVariable = &m_level;
    m_scene.CreateObject("GameWorld").AddBehaviour<game::GameWorld>(std::move(authoring));
    m_scene.CreateObject("MainCamera").AddBehaviour<engine::Camera>().SetOrthographicSize(10.0f);
    m_scene.CreateObject("Ships").AddBehaviour<game::ShipsController>();
    if (content) content(*this);
}

game::GameWorld& ShipsScene::World() { return m_scene.Container().Resolve<game::GameWorld>(); }

void ShipsScene::StartLevel() { World().StartLevel(); }

void ShipsScene::FinishLevel() {
    m_scene.Container().Resolve<engine::di::SignalBus>().Fire(game::LevelFinishedSignal{});
}

void ShipsScene::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_loop.RunFrame(kFrame);
}

void ShipsScene::RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

namespace {
engine::Vec2 ScreenOf(engine::Vec2 world) { return engine::Camera::Main()->WorldToScreen({world.x, world.y, 0.0f}); }
}  // namespace

void ShipsScene::Press(int inFrames, engine::Vec2 world) { m_input.Press(m_input.Frame() + inFrames, ScreenOf(world)); }

void ShipsScene::Release(int inFrames, engine::Vec2 world) {
    m_input.Release(m_input.Frame() + inFrames, ScreenOf(world));
}

void ShipsScene::Tap(engine::Vec2 press, engine::Vec2 release) {
    Press(0, press);
    Release(1, release);
    RunFrames(2);
}

game::ShipComponent& ShipsScene::AddShip(std::vector<engine::Vec3> route, engine::PathFollower::RouteEnd end) {
    game::ShipTemplateSettings settings;
    settings.ship = &ship;
    settings.route = std::move(route);
    settings.routeEnd = end;
    settings.layerName = kShipLayer;
    auto& object = m_scene.Instantiate(game::MakeShipTemplate(settings), m_scene.FindObject("Ships", true));
    return *object.GetBehaviour<game::ShipComponent>();
}

ContactProbe& ShipsScene::AddSoldierBody(const std::string& name, game::ETeamSide side, engine::Vec2 position,
                                         float radius) {
    auto& soldier = m_scene.CreateObject(name);
    soldier.SetLayer(side == game::ETeamSide::Down ? "Blue" : "Red");
    soldier.SetPosition({position.x, position.y, 0.0f});
    soldier.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
    soldier.AddBehaviour<engine::CircleCollider2D>(radius);
    return soldier.AddBehaviour<ContactProbe>();
}

}  // namespace ships_test
