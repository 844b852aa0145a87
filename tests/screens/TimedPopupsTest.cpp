/*
 * Checks the formation, path and count-down popups inside a loaded battle scene. PopupScene
 * registers them with times chosen by the test, loads the scene, runs past the start-up wait and
 * records the formations announced on the signal bus. The tests then show a popup through the
 * views controller, advance the scene by frames or seconds, and look at the timer text, the shown
 * popups, the drawn paths or the level status. Reading after one frame or a little past a full
 * second keeps many of the checks off the exact moment of a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Label.h"
#include "engine/ui/ViewManager.h"
#include "input/DrawPath.h"
#include "screens/TimedPopups.h"
#include "tests/battle/BattleScene.h"

namespace game {
namespace {

using testing::BattleScene;
using testing::BattleSettings;
using Status = GameWorld::ELevelStatus;

// A battle scene whose three timed popups are the real ones, each with a timer label.
struct PopupScene {
    explicit PopupScene(int formationSeconds = 3, int pathSeconds = 3) {
        // The seconds are captured by value, so they stay valid when a template builds its popup
        // after this constructor has returned. The closure is set before Load so that it is there
        // when the scene is loaded.
        scene.popups = [=](engine::ViewManager& manager) {
            manager.RegisterPopup(UIViewsController::TroopFormationPopupName,
                                  engine::Template("Formation", [=](engine::SceneObject& root) {
                                      auto& label = root.CreateChild("Timer").AddBehaviour<engine::Label>();
                                      root.AddBehaviour<TroopFormationPopup>(&label, formationSeconds);
                                  }));
            manager.RegisterPopup(
                UIViewsController::DrawPathPopupName,
                engine::Template("Path", [=](engine::SceneObject& root) {
                    auto& label = root.CreateChild("Timer").AddBehaviour<engine::Label>();
                    auto& hint = root.CreateChild("Hint").AddBehaviour<engine::Label>();
                    root.AddBehaviour<DrawPathPopup>(&label, pathSeconds).SetHintLabel(&hint);
                }));
            manager.RegisterPopup(UIViewsController::CountDownPopupName,
                                  engine::Template("CountDown", [](engine::SceneObject& root) {
                                      auto& label = root.CreateChild("Timer").AddBehaviour<engine::Label>();
                                      root.AddBehaviour<CountDownPopup>(&label);
                                  }));
        };
        scene.Load();
        scene.RunSeconds(1.6);  // past the start-up wait, which clears every popup when it ends
        // The listener holds `this`, so a PopupScene must stay where it was built and not be
        // copied or moved.
        formations = scene.Bus().Connect<TroopFormationSelectedPopupSignal>(
            [this](const TroopFormationSelectedPopupSignal& s) { chosen.push_back(s.TroopFormationIndex); });
    }
    engine::ViewManager& Manager() { return *scene.Scene().FindFirst<engine::ViewManager>(true); }
    bool Shown(const char* name) { return Manager().IsPopupShown(name); }
    std::string TimerText(const char* name) {
        return Manager().GetPopup(name)->FindChild("Timer")->GetBehaviour<engine::Label>()->Text();
    }
    template <typename T>
    T& Popup(const char* name) {
        // Both lookups are dereferenced unchecked: the popup must exist and carry a T.
        return *Manager().GetPopup(name)->GetBehaviour<T>();
    }
    DrawPath& Path() { return scene.Scene().Container().Resolve<DrawPath>(); }

    BattleScene scene;
    // Declared after `scene`, so it is destroyed before the scene whose bus it is connected to.
    engine::di::SignalConnection formations;
    std::vector<int> chosen;
};

TEST(TroopFormationPopup, CountsDownAndPicksAFormationWhenTimeRunsOut) {
    // With 2 seconds the label reads 2, 1 and 0 for a second each, so the choice falls in the
    // third second and not at the moment 0 appears.
    PopupScene s(2);
    s.scene.Views().ShowTroopFormationPopup();
    s.scene.RunFrames(1);
    EXPECT_EQ(s.TimerText(UIViewsController::TroopFormationPopupName), "2");
    s.scene.RunSeconds(1.0);
    EXPECT_EQ(s.TimerText(UIViewsController::TroopFormationPopupName), "1");
    s.scene.RunSeconds(1.0);
    EXPECT_EQ(s.TimerText(UIViewsController::TroopFormationPopupName), "0");
    EXPECT_TRUE(s.chosen.empty());
    s.scene.RunSeconds(1.0);
    ASSERT_EQ(s.chosen.size(), 1u);
    // Which formation gets picked is left open; it must just be a valid index, from 0 up to but
    // not including the count.
    EXPECT_GE(s.chosen[0], 0);
    EXPECT_LT(s.chosen[0], s.scene.World().CountTroopFormationsBlue());
    EXPECT_TRUE(s.Shown(UIViewsController::DrawPathPopupName));
    EXPECT_FALSE(s.Shown(UIViewsController::TroopFormationPopupName));
}

TEST(TroopFormationPopup, TheFirstChoiceWinsOverRepeatsAndTheTimeOut) {
    PopupScene s(1);
    s.scene.Views().ShowTroopFormationPopup();
    s.scene.RunFrames(1);
    auto& popup = s.Popup<TroopFormationPopup>(UIViewsController::TroopFormationPopupName);
    popup.SelectTroopFormation(1);
    popup.SelectTroopFormation(0);
    // A one-second count shows 1 and then 0, so it would run out after about 2 seconds; 3 seconds
    // go well past that and would reveal a second choice.
    s.scene.RunSeconds(3.0);
    EXPECT_EQ(s.chosen, std::vector<int>{1});
}

TEST(TroopFormationPopup, NegativeTimeChoosesAtOnce) {
    PopupScene s(-1);
    s.scene.Views().ShowTroopFormationPopup();
    // A single frame is enough here, since a time below zero leaves no step to show.
    s.scene.RunFrames(1);
    EXPECT_EQ(s.chosen.size(), 1u);
}

TEST(DrawPathPopup, UsesTheCastleToCastlePathWhenNobodyDraws) {
    PopupScene s(0, 1);
    s.scene.Views().ShowDrawPathPopup();
    // One second on the timer means the steps 1 and 0, about 2 seconds in all; the extra 0.05 goes
    // just past the end.
    s.scene.RunSeconds(2.05);
    const auto blue = s.scene.CastleBlue().Owner().Position();
    const auto red = s.scene.CastleRed().Owner().Position();
    // The fallback is a straight line of two points, starting at the side's own castle, so red's
    // path is blue's in reverse.
    EXPECT_EQ(s.Path().PathPointsBlue(), (std::vector<engine::Vec2>{{blue.x, blue.y}, {red.x, red.y}}));
    EXPECT_EQ(s.Path().PathPointsRed(), (std::vector<engine::Vec2>{{red.x, red.y}, {blue.x, blue.y}}));
    EXPECT_FALSE(s.Shown(UIViewsController::CountDownPopupName)) << "the count-down comes a second later";
    s.scene.RunSeconds(1.0);
    EXPECT_TRUE(s.Shown(UIViewsController::CountDownPopupName));
}

TEST(DrawPathPopup, AFinishedStrokeIsNotOverwrittenAtTimeOut) {
    PopupScene s(0, 2);
    s.scene.Views().ShowDrawPathPopup();
    s.scene.RunFrames(1);
    const std::vector<engine::Vec2> drawn{{1, -5}, {2, 0}, {0, 5}};
    s.Path().SetPathPointsBlue(drawn);
    // Stands in for the end of a stroke. The points are set first, as they would be by the time a
    // real stroke is finished.
    s.Path().EventOnClick().Invoke();
    s.scene.RunSeconds(1.05);
    EXPECT_TRUE(s.Shown(UIViewsController::CountDownPopupName));
    // The 2-second timer would have run out after about 3 seconds; 1.05 + 3.0 goes past that, so a
    // late fallback would show up in the path.
    s.scene.RunSeconds(3.0);
    EXPECT_EQ(s.Path().PathPointsBlue(), drawn);
}

TEST(DrawPathPopup, AStrokeTooShortIsToldOnThePopupWithAShake) {
    PopupScene s(0, 5);
    s.scene.Views().ShowDrawPathPopup();
    s.scene.RunSeconds(0.5);
    engine::SceneObject& popup = *s.Manager().GetPopup(UIViewsController::DrawPathPopupName);
    const float restingX = popup.LocalPosition().x;
    s.Path().EventOnTooShort().Invoke();
    EXPECT_EQ(popup.FindChild("Hint")->GetBehaviour<engine::Label>()->Text(), DrawPathPopup::TooShortText);
    // The offset is sampled once a frame and can miss the peak of the shake, so a third of
    // ShakePixels is enough to prove the movement.
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        s.scene.RunFrames(1);
        widest = std::max(widest, std::abs(popup.LocalPosition().x - restingX));
    }
    EXPECT_GT(widest, DrawPathPopup::ShakePixels / 3) << "it shakes";
    EXPECT_NEAR(popup.LocalPosition().x, restingX, 1e-3f) << "and comes to rest where it stood";
    EXPECT_TRUE(s.Shown(UIViewsController::DrawPathPopupName)) << "the player may draw again";
}

TEST(CountDownPopup, ShowsEachStepForASecondThenStartsTheLevel) {
    PopupScene s;
    s.scene.Views().ShowCountDownPopup();
    s.scene.RunFrames(1);
    // The level must still be Initial while "Go!" is on show; it starts after the fourth second,
    // when the last step has had its full time.
    for (const char* step : {"3", "2", "1", "Go!"}) {
        EXPECT_EQ(s.TimerText(UIViewsController::CountDownPopupName), step);
        EXPECT_EQ(s.scene.World().LevelStatus(), Status::Initial);
        s.scene.RunSeconds(1.0);
    }
    EXPECT_EQ(s.scene.World().LevelStatus(), Status::LevelStarted);
    EXPECT_FALSE(s.Shown(UIViewsController::CountDownPopupName));
}

}  // namespace
}  // namespace game
