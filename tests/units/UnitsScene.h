#pragma once
// The battlefield the unit fixtures build on: the engine's services for tests (virtual time with one
// fixed step per 0.02 s frame, the frame loop, a physics world, tweens, scripted input), the
// configuration holder on the app-wide object read
// from a configuration text of the fixture's own, and the objects of the game scene the fixtures
// share (the test installer, stand-in views, the level timer, the game world, the main camera).
// A fixture derives from it, defines its layers and adds its units as scene content.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/GameWorld.h"
#include "engine/core/Scene.h"
#include "engine/di/SignalBus.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/services/EngineServices.h"
#include "tests/support/SettingsJson.h"
#include "vocabulary/TypeVariable.h"

namespace game::testing {

// A configuration text with `settings` and the weapons records `weaponsJson` (the array's items).
inline std::string MakeConfigText(const MainSettingsRecord& settings, const std::string& weaponsJson = {}) {
    return SettingsJson(settings, weaponsJson);
}

struct UnitsSceneSetup {
    const char* configPath = nullptr;
    std::string configText;
    unsigned seed = 1;
    // Layer numbers and names, defined before the app-wide object is built.
    std::vector<std::pair<int, std::string>> layers;
    // An event system turning the scripted input into UI events.
    bool uiEvents = false;
    // The game's app-wide installer (it starts analytics); without it only the configuration is bound.
    bool projectInstaller = true;
};

class UnitsScene {
public:
    static constexpr double kFrame = 0.02;

    explicit UnitsScene(UnitsSceneSetup setup);
    ~UnitsScene();
    UnitsScene(const UnitsScene&) = delete;
    UnitsScene& operator=(const UnitsScene&) = delete;

    engine::Scene& Scene() { return m_services.GetScene(); }
    const engine::Scene& Scene() const { return m_services.GetScene(); }
    GameWorld& World();
    engine::di::SignalBus& Bus();
    engine::ScriptedInput& Input() { return m_input; }
    engine::LogCapture& Log() { return m_log; }

    // Fires LevelStartedSignal through the world, as the count-down does.
    void StartLevel();
    void FinishLevel();

    void RunFrames(int frames);
    void RunSeconds(double seconds);

    // Screen point of a world point, through the main camera.
    engine::Vec2 ScreenOf(engine::Vec2 world) const;
    // Scripted input in world coordinates, relative to the next frame (0 = the next frame).
    void Press(int inFrames, engine::Vec2 world);
    void Move(int inFrames, engine::Vec2 world);
    void Release(int inFrames, engine::Vec2 world);

protected:
    // Registers `build` as the game scene and loads it now; `build` runs inside the scene build.
    void LoadGameScene(std::function<void()> build);

    // Pieces of the scene build, in the order a fixture wants them.
    // A bus with the game's signals and the scene's world, timer and screen controller bound, for
    // scenes without the game's installer. Created first, so it is injected first.
    void AddTestInstaller();
    void AddLevelTimer();
    GameWorld& AddGameWorld(GameWorld::Authoring authoring = {});
    void AddMainCamera();
    // The test installer, stand-in views (with the play button and bare popups when
    // `withPopups`), the level timer, the game world and the main camera.
    void AddStandardObjects(bool withPopups);

    engine::PhysicsWorld2D& Physics() { return m_services.Physics(); }
    const IntVariable& LevelVariable() const { return m_level; }

private:
    engine::LogCapture m_log;
    engine::Resources::ScopedOverride m_configText;
    IntVariable m_level{1};
    engine::ScriptedInput m_input;
    engine::EngineServices m_services;
};

}  // namespace game::testing
