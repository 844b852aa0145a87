#pragma once
// A headless app run driven by scripted input, for the tests that play the match as a player
// would: taps on buttons, strokes and drags on the field, and the way from the start view into
// the battle.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/SiegeApp.h"
#include "battle/GameWorld.h"
#include "battle/scene/GameScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewManager.h"
#include "screens/UIViewsController.h"
#include "tests/app/HeadlessOptions.h"

namespace game::testing {

// The shipped settings with the given level time; weapons with their usual numbers.
inline std::string MatchConfig(float levelTime = 60.0f, bool catapultDragAndDrop = false) {
    return std::string(R"({"variant":"test","settings":[{"id":"main","levelTime":)") +
           std::to_string(levelTime) +
           R"(,"shipDamageRadius":0.8,"shipSpeed":1.2,"obstaclesMin":0,"obstaclesMax":0,"troopDurationPath":55,
  "botAiDrawPath":false,"canControlRedWeapons":false,"waitFinishedLevelPopup":1.5}],
  "weapons":[{"id":"ballista","radiusMin":1.6,"radiusMax":2.2,"reloadTime":2.5,"damageRadius":0.15,
  "force":100,"dragAndDrop":false},{"id":"catapult","radiusMin":1.8,"radiusMax":2.2,"reloadTime":4,
  "damageRadius":0.5,"force":80,"dragAndDrop":)" +
           (catapultDragAndDrop ? "true" : "false") + "}]}";
}

class Match {
public:
    explicit Match(const std::string& config = MatchConfig(), const std::string& runName = "match",
                   unsigned seed = 3)
        : m_config(config) {
        m_app = std::make_unique<SiegeApp>(HeadlessOptions(runName, seed));
        EXPECT_TRUE(m_app->Start(&m_input)) << m_app->Error();
    }

    SiegeApp& App() { return *m_app; }
    engine::Scene& Scene() { return m_app->GetScene(); }
    engine::FrameLoop& Loop() { return m_app->Loop(); }
    engine::ScriptedInput& Input() { return m_input; }
    engine::ViewManager& Manager() { return *Scene().FindFirst<engine::ViewManager>(true); }
    GameWorld& World() { return Scene().Container().Resolve<GameWorld>(); }
    GameWorld::ELevelStatus Status() { return World().LevelStatus(); }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return m_app->Loop().RunUntil(done, seconds);
    }
    void RunFor(double seconds) { m_app->Loop().RunFor(seconds); }
    void RunFrames(int frames) { m_app->Loop().RunFrames(frames); }
    bool PopupShown(const char* name) { return Manager().IsPopupShown(name); }

    // Taps the centre of the named button under `root` and lets the tap arrive.
    void Tap(engine::SceneObject& root, const std::string& buttonName) {
        engine::SceneObject* button = root.FindChild(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        TapScreen(button->GetBehaviour<engine::RectTransform>()->Rect().Center());
    }
    void TapScreen(engine::Vec2 screen) {
        m_input.Tap(m_input.Frame(), screen);
        m_app->Loop().RunFrames(3);
    }
    void TapPopupButton(const char* popup, const std::string& buttonName) {
        engine::SceneObject* root = Manager().GetPopup(popup);
        ASSERT_NE(root, nullptr) << popup;
        Tap(*root, buttonName);
    }
    void TapExitButton() {
        engine::SceneObject* bar = Scene().FindObject(kGameViewName, true)->FindChild("TopBar");
        ASSERT_NE(bar, nullptr);
        Tap(*bar, "ExitButton");
    }

    static engine::Vec2 ToScreen(engine::Vec2 world) {
        return engine::Camera::Main()->WorldToScreen({world.x, world.y, 0.0f});
    }

    // From the loading screen to the formation popup, grown in.
    void ToFormationPopup() {
        ASSERT_TRUE(RunUntil([&] { return Manager().IsViewVisible(kStartViewName); }, 3.0));
        Tap(*Scene().FindObject(kStartViewName, true), kPlayButtonName);
        ASSERT_TRUE(RunUntil([&] { return PopupShown(UIViewsController::TroopFormationPopupName); }, 4.0));
        RunFor(0.5);
    }
    // On to the battle: formation 0, no stroke (the default path comes at the draw-path time-out).
    void ToBattle() {
        ToFormationPopup();
        TapPopupButton(UIViewsController::TroopFormationPopupName, "Formation0");
        ASSERT_TRUE(RunUntil([&] { return Status() == GameWorld::ELevelStatus::LevelStarted; }, 20.0));
    }

private:
    // Every variant a player may be given, so the match plays these numbers whichever it is.
    ScopedShippedConfiguration m_config;
    engine::ScriptedInput m_input;
    std::unique_ptr<SiegeApp> m_app;
};

}  // namespace game::testing
