/*
 * Plays one whole match without a display, driving SiegeApp with scripted taps from the start view
 * through formation, path drawing, countdown and battle to the defeat popup and back to the start
 * view. A small driver class owns the configuration override, the input and the app, and time
 * moves on only through its waits and taps. The steps form a chain: each wait relies on the state
 * the step before it left, so they cannot be reordered or left out. Each wait has an upper limit
 * in seconds, so a stalled match fails instead of hanging.
 */
#include <gtest/gtest.h>

#include "app/SiegeApp.h"
#include "battle/GameWorld.h"
#include "battle/scene/GameScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewManager.h"
#include "input/DrawPath.h"
#include "screens/UIViewsController.h"
#include "tests/app/HeadlessOptions.h"
#include "units/SoldierComponent.h"

namespace game {
namespace {

using Popups = UIViewsController;

// The shipped configuration with a short battle.
constexpr const char* kShortLevel = R"({"variant":"test","settings":[{"id":"main","levelTime":5,
  "shipDamageRadius":1.5,"shipSpeed":1.2,"obstaclesMin":2,"obstaclesMax":5,"troopDurationPath":20,
  "botAiDrawPath":false,"canControlRedWeapons":false,"waitFinishedLevelPopup":1.5}],
  "weapons":[{"id":"ballista","dragAndDrop":false},{"id":"catapult","dragAndDrop":false}]})";

// Looks up the view manager and the world on each call instead of keeping them, because the exit
// tap loads the scene again and would leave a kept reference behind.
class Match {
public:
    // The kShortLevel of this unnamed namespace hides the one in HeadlessOptions.h, so the battle
    // here lasts 5 s and not 6.
    Match() : m_config(std::string(kShortLevel)) {
        m_app = std::make_unique<SiegeApp>(HeadlessOptions("match", 3));
        // EXPECT and not ASSERT, because ASSERT contains a return statement that a constructor
        // does not allow.
        EXPECT_TRUE(m_app->Start(&m_input));
    }

    engine::Scene& Scene() { return m_app->GetScene(); }
    engine::ViewManager& Manager() { return *Scene().FindFirst<engine::ViewManager>(true); }
    GameWorld& World() { return Scene().Container().Resolve<GameWorld>(); }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return m_app->Loop().RunUntil(done, seconds);
    }
    bool PopupShown(const char* name) { return Manager().IsPopupShown(name); }

    // Taps the centre of the named button under `root`.
    void Tap(engine::SceneObject& root, const char* buttonName) {
        engine::SceneObject* button = root.FindChild(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        m_input.Tap(m_input.Frame(), button->GetBehaviour<engine::RectTransform>()->Rect().Center());
        m_app->Loop().RunFrames(3);
    }

private:
    // The order of the members matters: they are destroyed from the last to the first, so the app
    // goes while the input it was given by pointer and the configuration override still exist.
    ScopedShippedConfiguration m_config;
    engine::ScriptedInput m_input;
    std::unique_ptr<SiegeApp> m_app;
};

TEST(FullMatch, FromThePlayButtonThroughTheBattleToTheNextLevel) {
    Match m;
    ASSERT_TRUE(m.RunUntil([&] { return m.Manager().IsViewVisible(kStartViewName); }, 3.0));
    m.Tap(*m.Scene().FindObject(kStartViewName, true), kPlayButtonName);
    ASSERT_TRUE(m.RunUntil([&] { return m.PopupShown(Popups::TroopFormationPopupName); }, 4.0));
    // A condition that is never true turns RunUntil into a plain wait of 0.5 s; its false result
    // is expected and ignored.
    m.RunUntil([] { return false; }, 0.5);  // let the popup grow in

    m.Tap(*m.Manager().GetPopup(Popups::TroopFormationPopupName), "Formation1");
    EXPECT_TRUE(m.PopupShown(Popups::DrawPathPopupName));
    EXPECT_EQ(m.Scene().FindAll<SoldierComponent>().size(), 10u) << "a blue and a red formation";

    // Nobody draws: the default path from castle to castle is used when the draw-path time is up.
    ASSERT_TRUE(m.RunUntil([&] { return m.PopupShown(Popups::CountDownPopupName); }, 11.0));
    auto& path = m.Scene().Container().Resolve<DrawPath>();
    // ASSERT stops the test here, since front() and back() below need a path that is not empty.
    ASSERT_EQ(path.PathPointsBlue().size(), 2u);
    EXPECT_LT(path.PathPointsBlue().front().y, path.PathPointsBlue().back().y) << "blue walks up the field";
    ASSERT_EQ(path.PathPointsRed().size(), 2u);
    // Red walks the same line the other way, so it starts at the point where blue ends.
    EXPECT_EQ(path.PathPointsRed().front(), path.PathPointsBlue().back());

    ASSERT_TRUE(
        m.RunUntil([&] { return m.World().LevelStatus() == GameWorld::ELevelStatus::LevelStarted; }, 4.5));
    EXPECT_FALSE(m.PopupShown(Popups::CountDownPopupName));

    // Equal armies when time is up: a defeat, shown after the configured wait.
    ASSERT_TRUE(
        m.RunUntil([&] { return m.World().LevelStatus() == GameWorld::ELevelStatus::LevelFinished; }, 6.0));
    // The level is finished but the configured 1.5 s have not passed, so the popup must not be
    // there yet; the 2 s limit on the next line covers the rest.
    EXPECT_FALSE(m.PopupShown(Popups::DefeatPopupName));
    ASSERT_TRUE(m.RunUntil([&] { return m.PopupShown(Popups::DefeatPopupName); }, 2.0));
    m.RunUntil([] { return false; }, 0.5);

    // Read before the tap, so the comparison counts only the loads that the tap causes: exactly
    // one.
    const int loadsBefore = m.Scene().LoadCount();
    m.Tap(*m.Manager().GetPopup(Popups::DefeatPopupName), "ExitButton");
    EXPECT_EQ(m.Scene().LoadCount(), loadsBefore + 1);
    EXPECT_EQ(m.World().LevelStatus(), GameWorld::ELevelStatus::Initial);
    EXPECT_TRUE(m.RunUntil([&] { return m.Manager().IsViewVisible(kStartViewName); }, 3.0));
}

}  // namespace
}  // namespace game
