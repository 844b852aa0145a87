/*
 * Checks which view and which popup are on show as the player goes from start-up through the
 * opponent search to the match. Screens builds the canvas, views, buttons and popups by hand
 * around a real UIViewsController, without a battle. The tests click buttons, call the controller
 * or let time run in the frame loop, then compare the sets of visible views and shown popups with
 * the expected names. Comparing whole sets also catches a screen that should have been hidden.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"
#include "screens/BotOpponentName.h"
#include "screens/BotSettingsCollection.h"
#include "screens/GameView.h"
#include "screens/UIViewsController.h"

namespace game {
namespace {

using C = UIViewsController;
// Used both to register the popups and to ask which are shown, so a popup left out here would be
// missing from the scene and from ShownPopups alike.
const char* const kPopups[] = {C::VictoryPopupName,        C::DefeatPopupName,   C::ExitPopupName,
                               C::TroopFormationPopupName, C::DrawPathPopupName, C::CountDownPopupName};

// The screens of the game scene without the battle: four views, the play button, the game view's
// exit button, an opponent-name label on the searching view and the six popups.
class Screens {
public:
    explicit Screens(bool loadingViewShown = true) {
        // Bound before the build, so the names are in the container by the time the behaviours are
        // created.
        m_scene.Container().BindInstance<BotSettingsCollection>(&m_bots);
        m_scene.Build([&] {
            auto& canvas = m_scene.CreateObject("Canvas");
            canvas.AddBehaviour<engine::Canvas>();
            // Must be set before the first call to View, which registers through this pointer.
            manager = &canvas.AddBehaviour<engine::ViewManager>();
            UIViewsController::Authoring authoring;
            authoring.viewManager = manager;
            authoring.loadingView = loading = &View(canvas, "LoadingView", loadingViewShown);
            authoring.startView = start = &View(canvas, "StartView", false);
            authoring.searchingOpponentView = searching = &View(canvas, "SearchingOpponentView", false);
            authoring.gameView = game = &View(canvas, "GameView", false);
            authoring.playButton = play =
                &m_scene.CreateObject("Play", &start->Owner()).AddBehaviour<engine::Button>();
            exit = &m_scene.CreateObject("Exit", &game->Owner()).AddBehaviour<engine::Button>();
            game->Owner().AddBehaviour<GameView>(exit);
            auto& nameObject = m_scene.CreateObject("OpponentName", &searching->Owner());
            opponentName = &nameObject.AddBehaviour<engine::Label>();
            nameObject.AddBehaviour<BotOpponentName>(opponentName);
            for (const char* name : kPopups)
                manager->RegisterPopup(name, engine::Template(name, [](engine::SceneObject&) {}));
            // Comes after the views and the play button, because the authoring data must hold
            // their pointers by the time the controller is added.
            controller = &m_scene.CreateObject("Controller").AddBehaviour<UIViewsController>(authoring);
            m_scene.Container().BindInstance<UIViewsController>(controller);
        });
    }

    engine::View& View(engine::SceneObject& canvas, const char* name, bool shown) {
        auto& object = m_scene.CreateObject(name, &canvas);
        auto& view = object.AddBehaviour<engine::View>();
        manager->RegisterView(name, view);
        // The object is switched off only after its view has been added and registered, so a
        // hidden view is known to the manager as well.
        if (!shown) object.SetActive(false);
        return view;
    }

    std::set<std::string> VisibleViews() const {
        std::set<std::string> names;
        for (auto* view : {loading, start, searching, game}) {
            if (view->IsVisible()) names.insert(view->Owner().Name());
        }
        return names;
    }
    std::set<std::string> ShownPopups() const {
        std::set<std::string> names;
        for (const char* name : kPopups) {
            if (manager->IsPopupShown(name)) names.insert(name);
        }
        return names;
    }
    void Run(double seconds) { m_loop.RunFor(seconds); }

    // Must stay ahead of m_scene and m_loop: members are initialised in the order of declaration,
    // and those two refer to what the services hand out.
    engine::EngineServices m_services{engine::EngineServicesSetup::ForTests(nullptr, 7)};
    engine::Scene& m_scene = m_services.GetScene();
    engine::FrameLoop& m_loop = m_services.Loop();
    // One name per line; the last test expects exactly these four.
    BotSettingsCollection m_bots{"Alpha\nBravo\nCharlie\nDelta"};
    engine::ViewManager* manager = nullptr;
    engine::View* loading = nullptr;
    engine::View* start = nullptr;
    engine::View* searching = nullptr;
    engine::View* game = nullptr;
    engine::Button* play = nullptr;
    engine::Button* exit = nullptr;
    engine::Label* opponentName = nullptr;
    UIViewsController* controller = nullptr;
};

using Names = std::set<std::string>;

TEST(UIViewsController, StartUpWaitEndsOnTheStartView) {
    Screens s;
    s.Run(0.1);
    EXPECT_EQ(s.VisibleViews(), Names{}) << "start-up hides the loading view the scene showed";
    // Brings the time to 1.4 s, with the wait still on; the next 0.2 s lead to 1.6 s, so the wait
    // must end between the two.
    s.Run(1.3);
    EXPECT_EQ(s.VisibleViews(), Names{});
    s.Run(0.2);
    EXPECT_EQ(s.VisibleViews(), Names{"StartView"});
    EXPECT_EQ(s.ShownPopups(), Names{});
}

TEST(UIViewsController, PlayLeadsThroughTheSearchToTheGameViewAndTheFormationPopup) {
    Screens s;
    s.Run(1.6);
    s.play->Click();
    s.Run(0.1);
    EXPECT_EQ(s.VisibleViews(), Names{"SearchingOpponentView"});
    // Which name is drawn is left open, so any name from the collection will do.
    const auto names = s.m_bots.GetNames();
    EXPECT_NE(std::find(names.begin(), names.end(), s.opponentName->Text()), names.end())
        << "not a bot name: '" << s.opponentName->Text() << "'";

    // The click was 0.1 s ago, so this checks the search at 2.4 s and the next step at 2.6 s, on
    // either side of its end.
    s.Run(2.3);
    EXPECT_EQ(s.VisibleViews(), Names{"SearchingOpponentView"});
    s.Run(0.2);
    EXPECT_EQ(s.VisibleViews(), Names{"GameView"});
    EXPECT_EQ(s.ShownPopups(), Names{C::TroopFormationPopupName});
}

TEST(UIViewsController, AtMostOnePopupIsUpAndViewsClearThem) {
    Screens s;
    s.Run(1.6);
    s.play->Click();
    // Long enough for the search to finish, so the formation popup is up and the next call has
    // something to replace.
    s.Run(2.6);

    s.controller->ShowDrawPathPopup();
    EXPECT_EQ(s.ShownPopups(), Names{C::DrawPathPopupName});
    s.controller->ShowCountDownPopup();
    EXPECT_EQ(s.ShownPopups(), Names{C::CountDownPopupName});
    EXPECT_EQ(s.VisibleViews(), Names{"GameView"}) << "popups leave the views alone";

    s.exit->Click();
    EXPECT_EQ(s.ShownPopups(), Names{C::ExitPopupName}) << "the exit popup replaces the match popup";

    s.controller->HideAllPopups();
    EXPECT_EQ(s.ShownPopups(), Names{});
    // Put up first so that the start view has a popup to clear; otherwise the empty set below
    // would prove nothing.
    s.controller->ShowVictoryPopup();
    s.controller->ShowStartView();
    EXPECT_EQ(s.ShownPopups(), Names{});
    EXPECT_EQ(s.VisibleViews(), Names{"StartView"});
}

TEST(UIViewsController, EndOfLevelPopupsCanBeCalledLaterByName) {
    Screens s;
    s.Run(1.6);
    // The method is called by name after half a second: nothing at 0.4 s, the popup at 0.6 s.
    s.controller->Invoke(C::ShowDefeatPopupMethod, 0.5);
    s.Run(0.4);
    EXPECT_EQ(s.ShownPopups(), Names{});
    s.Run(0.2);
    EXPECT_EQ(s.ShownPopups(), Names{C::DefeatPopupName});
    // Even with no delay the loop is run for a moment before the check. The defeat popup is still
    // up, so this also shows that it gets replaced.
    s.controller->Invoke(C::ShowVictoryPopupMethod, 0.0);
    s.Run(0.1);
    EXPECT_EQ(s.ShownPopups(), Names{C::VictoryPopupName});
}

TEST(UIViewsController, EachPlayClickRunsItsOwnSearch) {
    Screens s;
    s.Run(1.6);
    s.play->Click();
    s.Run(1.5);
    s.play->Click();  // the first search ends at 2.5 s, the second one a little later
    // 1.5 + 1.1 = 2.6 s after the first click, just past the end of the first search.
    s.Run(1.1);
    EXPECT_EQ(s.VisibleViews(), Names{"GameView"});
    // Now 4.1 s after the first click. The second search, begun at 1.5 s, ends at 4.0 s and must
    // leave the same view and popup in place.
    s.Run(1.5);
    EXPECT_EQ(s.VisibleViews(), Names{"GameView"});
    EXPECT_EQ(s.ShownPopups(), Names{C::TroopFormationPopupName});
}

TEST(BotOpponentName, DrawsANewNameAtEveryEnable) {
    Screens s;
    std::set<std::string> seen;
    // Were the four names drawn evenly, a given one would be missed in all 40 draws with a chance
    // of 0.75 to the 40th power, about 1 in 100,000.
    for (int i = 0; i < 40; ++i) {
        // The view starts out inactive, so the first pass is a real enable too; switching it off
        // at the end of the pass makes the next one count again.
        s.searching->Owner().SetActive(true);
        seen.insert(s.opponentName->Text());
        s.searching->Owner().SetActive(false);
    }
    EXPECT_EQ(seen, (Names{"Alpha", "Bravo", "Charlie", "Delta"}));
}

}  // namespace
}  // namespace game
