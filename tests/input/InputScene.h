#pragma once
// A headless game scene for the input helpers: virtual time, scripted input with the interface's
// event system, a camera (96 pixels per world unit, centred on the origin), a canvas with one panel
// near the top of the screen, the signal bus with the two signals the path tool listens to, the
// configuration holder, and the path tool with its trail and line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/services/EngineServices.h"
#include "input/DrawPath.h"

namespace engine::di {
class SignalBus;
}

namespace game::testing {

class InputScene : public ::testing::Test {
protected:
    static constexpr const char* kConfigPath = "Tests/InputConfig";
    static constexpr double kFrame = 0.02;
    // The panel's centre and size on screen (pixels, y down).
    static constexpr engine::Vec2 kPanelCentre{270.0f, 100.0f};
    static constexpr engine::Vec2 kPanelSize{200.0f, 100.0f};
    // The trail's own depth, which following the pointer keeps.
    static constexpr float kTrailZ = 3.0f;

    InputScene();
    ~InputScene() override;

    // Builds the scene; the game settings let the bot draw its path when botAiDrawPath is true.
    void Build(bool botAiDrawPath = false);

    engine::Scene& Scene() { return m_scene; }
    engine::di::SignalBus& Bus();
    DrawPath& Path() { return *m_drawPath; }
    engine::SceneObject& Trail() { return *m_trail; }
    engine::LineRenderer& Line() { return *m_line; }
    engine::Camera& Camera() { return *m_camera; }
    engine::SceneObject& Panel() { return *m_panel; }
    engine::ScriptedInput& Script() { return m_script; }
    engine::LogCapture& Log() { return m_log; }

    // The signals that arm the tool and start the level.
    void Arm();
    void StartLevel();

    // Screen point of a world point, through the camera.
    engine::Vec2 ScreenOf(engine::Vec2 world) const;
    // Scripted pointer actions in world coordinates, `inFrames` after the next frame (0 = the next).
    void Press(int inFrames, engine::Vec2 world);
    void Move(int inFrames, engine::Vec2 world);
    void Release(int inFrames, engine::Vec2 world);
    // A whole stroke: press at `press`, hold one frame at each sample in turn, release at the last
    // sample (or at the press point when there are none); runs until the release is handled.
    void DrawStroke(engine::Vec2 press, const std::vector<engine::Vec2>& samples);

    void Frames(int count);

    // What EventOnClick saw, with the paths published when it ran.
    struct ClickRecord {
        std::vector<engine::Vec2> blue;
        std::vector<engine::Vec2> red;
    };
    std::vector<ClickRecord> clicks;

private:
    engine::LogCapture m_log;
    std::optional<engine::Resources::ScopedOverride> m_configText;
    engine::ScriptedInput m_script;
    engine::EngineServices m_services{engine::EngineServicesSetup::ForTests(&m_script)};
    engine::Scene& m_scene{m_services.GetScene()};
    DrawPath* m_drawPath = nullptr;
    engine::SceneObject* m_trail = nullptr;
    engine::LineRenderer* m_line = nullptr;
    engine::Camera* m_camera = nullptr;
    engine::SceneObject* m_panel = nullptr;
};

// Element-by-element comparison with a tolerance, for points that went through the camera.
void ExpectPoints(const std::vector<engine::Vec2>& actual, const std::vector<engine::Vec2>& expected,
                  const std::string& what);

}  // namespace game::testing
