/*
 * Builds a small, deterministic copy of the game for unit tests and drives it frame by frame. The
 * constructor prepares the engine-wide state, hooks the chosen systems onto the loop and builds
 * the app-wide object; a fixture then calls LoadGameScene with a builder that uses the Add
 * helpers. World and Bus resolve from the loaded scene's container, so they need that load to have
 * bound both. Scripted input is only queued, and takes effect as RunFrames advances the loop.
 */
#include "tests/units/UnitsScene.h"

#include <sstream>

#include "battle/GameInstaller.h"
#include "battle/LevelTimer.h"
#include "battle/ProjectInstaller.h"
#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "input/DrawPath.h"
#include "modules/game_configuration/Config.h"
#include "screens/UIViewsController.h"
#include "tests/battle/StandInViews.h"
#include "vocabulary/Signals.h"

namespace game::testing {

namespace {

// Looks its objects up in the scene instead of receiving them, so they must all exist by the time
// Inject runs, although AddStandardObjects creates this installer before them. The nested bind
// registers one GameWorld under both its own type and ILevel.
class TestInstaller final : public engine::Behaviour {
public:
    void Inject(engine::di::Container& container) override {
        GameInstaller::DeclareSignals(container.BindNew<engine::di::SignalBus>());
        container.BindInstance<ILevel>(
            container.BindInstance<GameWorld>(GetScene().FindFirst<GameWorld>(true)));
        container.BindInstance<LevelTimer>(GetScene().FindFirst<LevelTimer>(true));
        container.BindInstance<UIViewsController>(GetScene().FindFirst<UIViewsController>(true));
        // Scenes may have no DrawPath, so this binding is conditional, unlike the ones above.
        if (auto* drawPath = GetScene().FindFirst<DrawPath>(true)) container.BindInstance<DrawPath>(drawPath);
    }
};

}  // namespace

// The weapons text goes in verbatim between the brackets, so several records need their own commas
// and an empty string gives an empty array. Booleans are spelled out because a stream would print
// them as 1 and 0.
std::string MakeConfigText(const MainSettingsRecord& settings, const std::string& weaponsJson) {
    std::ostringstream json;
    json << R"({"variant":"test","settings":[{"id":"main","levelTime":)" << settings.levelTime
         << R"(,"shipDamageRadius":)" << settings.shipDamageRadius << R"(,"shipSpeed":)" << settings.shipSpeed
         << R"(,"obstaclesMin":0,"obstaclesMax":0,"troopDurationPath":)" << settings.troopDurationPath
         << R"(,"botAiDrawPath":)" << (settings.botAiDrawPath ? "true" : "false")
         << R"(,"canControlRedWeapons":)" << (settings.canControlRedWeapons ? "true" : "false")
         << R"(,"waitFinishedLevelPopup":1}],"weapons":[)" << weaponsJson << "]}";
    return json.str();
}

// Only configText is moved out of the setup; configPath is a plain pointer and is used again below
// for the Config behaviour.
UnitsScene::UnitsScene(UnitsSceneSetup setup) : m_configText(setup.configPath, std::move(setup.configText)) {
    engine::MainThread::BindToCurrentThread();
    engine::Random::Seed(setup.seed);
    for (const auto& [number, name] : setup.layers) engine::Layers::Define(number, name);
    m_time.SetFixedDeltaTime(kFrame);
    m_inputSystem.AttachTo(m_loop);
    if (setup.uiEvents) m_eventSystem.emplace().AttachTo(m_loop);
    if (setup.tweens) {
        m_tweens.emplace().MakeCurrent();
        m_tweens->AttachTo(m_loop);
    }
    m_physics.AttachTo(m_loop);
    m_scene.Build([&] {
        auto& project = m_scene.CreateObject("ProjectContext");
        project.SetAppWide(true);
        if (setup.projectInstaller) project.AddBehaviour<ProjectInstaller>();
        auto& config = project.CreateChild("Config").AddBehaviour<MirelModules::GameConfiguration::Config>(
            setup.configPath);
        // With no installer to bind the configuration, it is bound by hand in the app container.
        if (!setup.projectInstaller)
            m_scene.AppContainer().BindInstance<MirelModules::GameConfiguration::Config>(&config);
    });
}

// Runs before the members are destroyed, so queued main-thread work is dropped while the scene
// still exists. Layer names are shared by the whole process and would otherwise carry over into
// the next fixture.
UnitsScene::~UnitsScene() {
    engine::async::DiscardMainThreadWork();
    engine::Layers::ResetNames();
}

void UnitsScene::LoadGameScene(std::function<void()> build) {
    m_scene.RegisterScene(0, [build = std::move(build)](engine::Scene&) { build(); });
    m_scene.LoadSceneNow(0);
}

void UnitsScene::AddTestInstaller() { m_scene.CreateObject("SceneContext").AddBehaviour<TestInstaller>(); }

void UnitsScene::AddLevelTimer() { m_scene.CreateObject("LevelTimer").AddBehaviour<LevelTimer>(nullptr); }

// Replaces any levelVariable the caller supplied. The pointer stays valid for the world's lifetime
// because m_level is declared before m_scene and so is destroyed after it.
GameWorld& UnitsScene::AddGameWorld(GameWorld::Authoring authoring) {
    authoring.levelVariable = &m_level;
    return m_scene.CreateObject("GameWorld").AddBehaviour<GameWorld>(std::move(authoring));
}

void UnitsScene::AddMainCamera() {
    m_scene.CreateObject("MainCamera").AddBehaviour<engine::Camera>().SetOrthographicSize(10.0f);
}

void UnitsScene::AddStandardObjects(bool withPopups) {
    AddTestInstaller();
    if (withPopups) {
        BuildStandInViews(m_scene);
    } else {
        BuildBareStandInViews(m_scene);
    }
    AddLevelTimer();
    AddGameWorld();
    AddMainCamera();
}

GameWorld& UnitsScene::World() { return m_scene.Container().Resolve<GameWorld>(); }
engine::di::SignalBus& UnitsScene::Bus() { return m_scene.Container().Resolve<engine::di::SignalBus>(); }

void UnitsScene::StartLevel() { World().StartLevel(); }
void UnitsScene::FinishLevel() { Bus().Fire(LevelFinishedSignal{}); }

void UnitsScene::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_loop.RunFrame(kFrame);
}

// Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses no frame:
// 3.0 s gives 150 frames.
void UnitsScene::RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

engine::Vec2 UnitsScene::ScreenOf(engine::Vec2 world) const {
    return engine::Camera::Main()->WorldToScreen({world.x, world.y, 0.0f});
}

// The screen point is computed when the event is queued, so a camera moved later does not shift
// it. A main camera must already exist.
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
