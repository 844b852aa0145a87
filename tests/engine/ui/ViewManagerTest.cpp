/*
 * Shows and hides popups and views by name and follows them through their animations on the frame
 * loop. A popup is a copy made from a registered template and destroyed after it has animated out,
 * while a view is an existing object that is switched active and inactive. In both cases the
 * manager's answer changes at once and the object follows later, so the tests check the state
 * right after a call and again once the loop has run past the animation.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/platform/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"

namespace engine::test {
namespace {

// Counts how often popups of its kind were started.
class PopupProbe : public Behaviour {
public:
    void Start() override { ++s_started; }
    void OnDestroy() override { ++s_destroyed; }
    // Static because the manager makes the copies itself and a test has no probe of its own to
    // ask.
    static inline int s_started = 0;
    static inline int s_destroyed = 0;
};

class ViewManagerTest : public UiScene {
protected:
    ViewManagerTest() {
        // The counters outlive a single test, so they have to start from zero for each one.
        PopupProbe::s_started = 0;
        PopupProbe::s_destroyed = 0;
        // The callback builds the template's root, and copies take over its placement, image and
        // children. The probe on it counts the copies.
        manager.RegisterPopup("CountDownPopup", Template("CountDownPopup", [](SceneObject& root) {
                                  root.AddBehaviour<RectTransform>(Vec2{300, 200});
                                  root.SetLocalPosition({270, 480, 0});
                                  root.AddBehaviour<Image>(Color::Black());
                                  root.AddBehaviour<PopupProbe>();
                                  root.CreateChild("Count").AddBehaviour<Label>("3");
                              }));
        manager.RegisterPopup("ExitPopup", Template("ExitPopup", [](SceneObject& root) {
                                  root.AddBehaviour<RectTransform>(Vec2{300, 200});
                                  root.AddBehaviour<PopupProbe>();
                              }));
    }
    // Initialised before the constructor body, which already registers popups with it;
    // canvasObject comes from the base class and exists by then.
    ViewManager& manager = canvasObject.AddBehaviour<ViewManager>();
};

TEST_F(ViewManagerTest, APopupIsCreatedFromItsTemplateByNameAndHiddenByName) {
    SceneObject* shown = manager.ShowPopup("CountDownPopup");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Parent(), &canvasObject);
    EXPECT_EQ(shown->Name(), "CountDownPopup");
    EXPECT_TRUE(manager.IsPopupShown("CountDownPopup"));
    EXPECT_EQ(manager.ShowPopup("CountDownPopup"), shown) << "a shown popup is not created twice";
    EXPECT_LT(shown->LocalScale().x, 1.0f) << "it grows in";
    loop.RunFor(0.3);
    EXPECT_FLOAT_EQ(shown->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(shown->Position().x, 270.0f) << "the template's placement is kept";
    EXPECT_EQ(PopupProbe::s_started, 1);

    // The plain pointer would dangle once the popup is destroyed, whereas this reference turns
    // false and can still be tested.
    Ref<SceneObject> instance(shown);
    manager.HidePopup("CountDownPopup");
    EXPECT_FALSE(manager.IsPopupShown("CountDownPopup")) << "hidden at once for the callers";
    EXPECT_TRUE(instance) << "still on screen while it animates out";
    loop.RunFor(0.3);
    EXPECT_FALSE(instance);
    EXPECT_EQ(PopupProbe::s_destroyed, 1);

    SceneObject* again = manager.ShowPopup("CountDownPopup");
    ASSERT_NE(again, nullptr);
    loop.RunFrames(1);
    EXPECT_EQ(PopupProbe::s_started, 2) << "shown again, it is a fresh copy";
}

TEST_F(ViewManagerTest, HideAllPopupsHidesEveryShownPopupAndUnknownNamesAreReported) {
    manager.ShowPopup("CountDownPopup");
    manager.ShowPopup("ExitPopup");
    manager.HidePopup("ExitPopup");
    manager.HidePopup("ExitPopup");  // twice is harmless
    // The first copy is still animating out, so this makes a second one beside it. With the
    // countdown popup that gives the three destroyed below.
    manager.ShowPopup("ExitPopup");
    manager.HideAllPopups();
    EXPECT_FALSE(manager.IsPopupShown("CountDownPopup"));
    EXPECT_FALSE(manager.IsPopupShown("ExitPopup"));
    loop.RunFor(0.5);
    EXPECT_EQ(PopupProbe::s_destroyed, 3);
    // The canvas had no other children, so a leftover copy would show up here.
    EXPECT_EQ(canvasObject.ChildCount(), 0u);

    LogCapture log;
    EXPECT_EQ(manager.ShowPopup("VictoryPopup"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "No popup registered as VictoryPopup"));
    // Hiding a name that was not registered must pass without harm.
    manager.HidePopup("VictoryPopup");
}

TEST_F(ViewManagerTest, ViewsAnimateInAndOutAndAreInactiveWhenHidden) {
    SceneObject& startObject = scene.CreateObject("StartView", &canvasObject);
    startObject.AddBehaviour<RectTransform>(Vec2{540, 960});
    View& start = startObject.AddBehaviour<View>();
    SceneObject& gameObject = scene.CreateObject("GameView", &canvasObject);
    View& game = gameObject.AddBehaviour<View>();
    // Switched off before it is registered, so the manager has to take the view's starting state
    // from the object.
    gameObject.SetActive(false);
    manager.RegisterView("Start", start);
    manager.RegisterView("Game", game);

    EXPECT_TRUE(manager.IsViewVisible("Start"));
    EXPECT_FALSE(manager.IsViewVisible("Game"));
    manager.HideAllViews();
    manager.ShowView("Game");
    // Visibility reports what was asked for, while the object stays active until its animation is
    // over.
    EXPECT_FALSE(start.IsVisible());
    EXPECT_TRUE(startObject.ActiveInHierarchy()) << "still animating out";
    EXPECT_TRUE(gameObject.ActiveInHierarchy());
    loop.RunFor(0.3);
    EXPECT_FALSE(startObject.ActiveInHierarchy());
    EXPECT_FLOAT_EQ(startObject.LocalScale().x, 1.0f) << "back to its own scale for the next show";
    EXPECT_FLOAT_EQ(gameObject.LocalScale().x, 1.0f);

    // Shown again while it animates out: it stays.
    manager.HideView("Game");
    // Shorter than the hide animation, so the view is caught half way out.
    loop.RunFor(0.1);
    manager.ShowView("Game");
    // Long enough for the interrupted hide to have ended; if it were still running, it would
    // switch the object off here.
    loop.RunFor(0.3);
    EXPECT_TRUE(gameObject.ActiveInHierarchy());
    EXPECT_TRUE(manager.IsViewVisible("Game"));
}

}  // namespace
}  // namespace engine::test
