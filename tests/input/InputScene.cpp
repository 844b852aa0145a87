/*
 * Sets up and drives a small scene in which pointer strokes reach the path tool as they would in
 * play. Build must run first, because it creates the objects and the signal bus that the other
 * methods reach through pointers or the container. Press, Move and Release only schedule input on
 * the shared script, and nothing happens until Frames runs the loop. World points pass through the
 * camera to become screen points, and the tool's click event copies the published paths into
 * clicks for a test to compare with ExpectPoints.
 */
#include "tests/input/InputScene.h"

#include "engine/async/Scheduler.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "modules/game_configuration/Config.h"
#include "tests/support/SettingsJson.h"
#include "vocabulary/Signals.h"

namespace game::testing {

namespace {

using MirelModules::GameConfiguration::Config;

// Binds what the path tool asks for. Created first, so it is injected first.
class TestInstaller final : public engine::Behaviour {
public:
    void Inject(engine::di::Container& container) override {
        auto& bus = container.BindNew<engine::di::SignalBus>();
        bus.DeclareSignal<LevelStartedSignal>();
        bus.DeclareSignal<TroopFormationSelectedPopupSignal>();
        // Build creates the Config object after this installer, so the lookup relies on that
        // object existing by the time injection runs.
        container.BindInstance<Config>(GetScene().FindFirst<Config>(true));
    }
};

}  // namespace

InputScene::InputScene() = default;

// The body runs before the members are destroyed, so queued main-thread work is dropped while the
// scene still exists and cannot run in a later test.
InputScene::~InputScene() { engine::async::DiscardMainThreadWork(); }

void InputScene::Build(bool botAiDrawPath) {
    // The settings text is in place before Config is created with the same path. The optional is
    // declared before m_services, so it is destroyed after it and the override outlasts the scene.
    m_configText.emplace(kConfigPath, SettingsJson({.levelTime = 60.0f, .botAiDrawPath = botAiDrawPath}));
    m_scene.Build([&] {
        m_scene.CreateObject("SceneContext").AddBehaviour<TestInstaller>();
        m_scene.CreateObject("Config").AddBehaviour<Config>(kConfigPath);
        m_camera = &m_scene.CreateObject("MainCamera").AddBehaviour<engine::Camera>();
        // Half the view height is 5, so 10 world units cover 960 pixels. World (1, 1) therefore
        // lands at 270 + 96 = 366 across and 480 - 96 = 384 down.
        m_camera->SetOrthographicSize(5.0f);
        m_camera->SetPixelSize(540, 960);

        auto& canvas = m_scene.CreateObject("Canvas");
        canvas.AddBehaviour<engine::Canvas>();
        m_panel = &m_scene.CreateObject("Panel", &canvas);
        m_panel->AddBehaviour<engine::RectTransform>(kPanelSize);
        m_panel->SetPosition({kPanelCentre.x, kPanelCentre.y, 0.0f});
        m_panel->AddBehaviour<engine::Image>();

        m_trail = &m_scene.CreateObject("Trail");
        m_trail->SetPosition({0.0f, 0.0f, kTrailZ});
        m_line = &m_scene.CreateObject("PathLine").AddBehaviour<engine::LineRenderer>();
        m_drawPath = &m_scene.CreateObject("DrawPath").AddBehaviour<DrawPath>();
        m_drawPath->SetTrail(m_trail);
        m_drawPath->SetLineRenderer(m_line);
        // Strokes of any length count here, unless a test sets a minimum of its own.
        m_drawPath->SetMinimumStrokeLength(0.0f);
    });
    // Each record holds its own copy of both paths, so a later stroke cannot change what an
    // earlier click saw.
    m_drawPath->EventOnClick().AddListener([this] {
        clicks.push_back({m_drawPath->PathPointsBlue(), m_drawPath->PathPointsRed()});
    });
}

engine::di::SignalBus& InputScene::Bus() { return m_scene.Container().Resolve<engine::di::SignalBus>(); }

void InputScene::Arm() { Bus().Fire(TroopFormationSelectedPopupSignal{1}); }
void InputScene::StartLevel() { Bus().Fire(LevelStartedSignal{}); }

engine::Vec2 InputScene::ScreenOf(engine::Vec2 world) const {
    return m_camera->WorldToScreen({world.x, world.y, 0.0f});
}

void InputScene::Press(int inFrames, engine::Vec2 world) {
    m_script.Press(m_script.Frame() + inFrames, ScreenOf(world));
}
void InputScene::Move(int inFrames, engine::Vec2 world) {
    m_script.Move(m_script.Frame() + inFrames, ScreenOf(world));
}
void InputScene::Release(int inFrames, engine::Vec2 world) {
    m_script.Release(m_script.Frame() + inFrames, ScreenOf(world));
}

void InputScene::DrawStroke(engine::Vec2 press, const std::vector<engine::Vec2>& samples) {
    Press(0, press);
    int frame = 1;
    for (const engine::Vec2& sample : samples) Move(frame++, sample);
    Release(frame, samples.empty() ? press : samples.back());
    // Offset 0 is the next frame, so reaching offset n takes n + 1 frames. Two samples give a
    // press at 0, moves at 1 and 2, a release at 3 and four frames run; no samples give a release
    // at 1 and two frames.
    Frames(frame + 1);
}

void InputScene::Frames(int count) {
    for (int i = 0; i < count; ++i) m_services.Loop().RunFrame(kFrame);
}

void ExpectPoints(const std::vector<engine::Vec2>& actual, const std::vector<engine::Vec2>& expected,
                  const std::string& what) {
    SCOPED_TRACE(what);
    // A size mismatch leaves this function before the loop can index past the shorter list, but
    // the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "point " << i;
    }
}

}  // namespace game::testing
