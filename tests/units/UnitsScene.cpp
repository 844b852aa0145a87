/*
 * Builds a small game scene for tests and drives it frame by frame. The constructor starts the
 * services and creates the app-wide object with the configuration; a fixture then passes
 * LoadGameScene a function that adds the scene's objects. World and Bus resolve from the scene's
 * container, so they need a loaded scene whose installer has bound them. Scripted input goes
 * through the main camera and takes effect as later frames run.
 */
#include "tests/units/UnitsScene.h"

#include "battle/GameInstaller.h"
#include "battle/LevelTimer.h"
#include "battle/ProjectInstaller.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "input/DrawPath.h"
#include "modules/game_configuration/Config.h"
#include "screens/UIViewsController.h"
#include "tests/battle/StandInViews.h"
#include "vocabulary/Signals.h"

namespace game::testing {

namespace {

class TestInstaller final : public engine::Behaviour {
public:
    // Looks up objects that are created after the installer, so it relies on injection starting
    // once the whole scene is built. ILevel and GameWorld are bound to the same instance, and
    // DrawPath only when the scene has one.
    void Inject(engine::di::Container& container) override {
        GameInstaller::DeclareSignals(container.BindNew<engine::di::SignalBus>());
        container.BindInstance<ILevel>(
            container.BindInstance<GameWorld>(GetScene().FindFirst<GameWorld>(true)));
        container.BindInstance<LevelTimer>(GetScene().FindFirst<LevelTimer>(true));
        container.BindInstance<UIViewsController>(GetScene().FindFirst<UIViewsController>(true));
        if (auto* drawPath = GetScene().FindFirst<DrawPath>(true)) container.BindInstance<DrawPath>(drawPath);
    }
};

}  // namespace

namespace {

// Takes the address of the input, which works because m_input is declared before m_services and so
// is built earlier and destroyed later. The configuration text has already been moved out of the
// setup here.
engine::EngineServicesSetup ServicesFor(const UnitsSceneSetup& setup, engine::ScriptedInput& input) {
    engine::EngineServicesSetup services = engine::EngineServicesSetup::ForTests(&input, setup.seed);
    services.fixedDeltaTime = UnitsScene::kFrame;
    services.interfaceEvents = setup.uiEvents;
    return services;
}

}  // namespace

UnitsScene::UnitsScene(UnitsSceneSetup setup)
    : m_configText(setup.configPath, std::move(setup.configText)), m_services(ServicesFor(setup, m_input)) {
    for (const auto& [number, name] : setup.layers) engine::Layers::Define(number, name);
    engine::Scene& scene = Scene();
    scene.Build([&] {
        auto& project = scene.CreateObject("ProjectContext");
        project.SetAppWide(true);
        if (setup.projectInstaller) project.AddBehaviour<ProjectInstaller>();
        auto& config = project.CreateChild("Config").AddBehaviour<MirelModules::GameConfiguration::Config>(
            setup.configPath);
        if (!setup.projectInstaller)
            scene.AppContainer().BindInstance<MirelModules::GameConfiguration::Config>(&config);
    });
}

// Pending main-thread work and layer names are shared by the whole process and would otherwise
// leak into the next test.
UnitsScene::~UnitsScene() {
    engine::async::DiscardMainThreadWork();
    engine::Layers::ResetNames();
}

void UnitsScene::LoadGameScene(std::function<void()> build) {
    Scene().RegisterScene(0, [build = std::move(build)](engine::Scene&) { build(); });
    Scene().LoadSceneNow(0);
}

void UnitsScene::AddTestInstaller() { Scene().CreateObject("SceneContext").AddBehaviour<TestInstaller>(); }

void UnitsScene::AddLevelTimer() { Scene().CreateObject("LevelTimer").AddBehaviour<LevelTimer>(nullptr); }

GameWorld& UnitsScene::AddGameWorld(GameWorld::Authoring authoring) {
    // Replaces any variable the caller set, so that LevelVariable reads the one the world uses.
    authoring.levelVariable = &m_level;
    return Scene().CreateObject("GameWorld").AddBehaviour<GameWorld>(std::move(authoring));
}

void UnitsScene::AddMainCamera() {
    Scene().CreateObject("MainCamera").AddBehaviour<engine::Camera>().SetOrthographicSize(10.0f);
}

void UnitsScene::AddStandardObjects(bool withPopups) {
    AddTestInstaller();
    if (withPopups) {
        BuildStandInViews(Scene());
    } else {
        BuildBareStandInViews(Scene());
    }
    AddLevelTimer();
    AddGameWorld();
    AddMainCamera();
}

GameWorld& UnitsScene::World() { return Scene().Container().Resolve<GameWorld>(); }
engine::di::SignalBus& UnitsScene::Bus() { return Scene().Container().Resolve<engine::di::SignalBus>(); }

void UnitsScene::StartLevel() { World().StartLevel(); }
void UnitsScene::FinishLevel() { Bus().Fire(LevelFinishedSignal{}); }

void UnitsScene::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_services.Loop().RunFrame(kFrame);
}

// Rounds to the nearest frame: a quotient a hair under 15 for 0.3 s would otherwise be cut to 14.
void UnitsScene::RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

// Converts with the camera as it stands now, so scripted points do not follow a camera that moves
// later.
engine::Vec2 UnitsScene::ScreenOf(engine::Vec2 world) const {
    return engine::Camera::Main()->WorldToScreen({world.x, world.y, 0.0f});
}

void UnitsScene::Press(int inFrames, engine::Vec2 world) {
    m_input.Press(m_input.Frame() + inFrames, ScreenOf(world));
}
void UnitsScene::Move(int inFrames, engine::Vec2 world) {
    m_input.Move(m_input.Frame() + inFrames, ScreenOf(world));
}
void UnitsScene::Release(int inFrames, engine::Vec2 world) {
    m_input.Release(m_input.Frame() + inFrames, ScreenOf(world));
}

}  // namespace game::testing
