/*
 * Builds a small screen hierarchy inside a test scene and hands it to UIViewsController. Both
 * entry points start from the same canvas, view manager and views; the fuller one also adds a play
 * button and fills in popups. The controller is created last because it receives pointers to the
 * objects made before it.
 */
#include "tests/battle/StandInViews.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"
#include "screens/UIViewsController.h"

namespace game::testing {

namespace {

// The canvas with its view manager and the four views, registered, inactive.
UIViewsController::Authoring BuildCanvasAndViews(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>();
    auto& manager = canvas.AddBehaviour<engine::ViewManager>();
    auto view = [&](const char* name) -> engine::View& {
        auto& object = scene.CreateObject(name, &canvas);
        // Switched off before the View is added, so the view is never attached to an active
        // object.
        object.SetActive(false);
        auto& v = object.AddBehaviour<engine::View>();
        manager.RegisterView(name, v);
        return v;
    };
    UIViewsController::Authoring authoring;
    authoring.viewManager = &manager;
    authoring.loadingView = &view("LoadingView");
    authoring.startView = &view("StartView");
    authoring.searchingOpponentView = &view("SearchingOpponentView");
    authoring.gameView = &view("GameView");
    return authoring;
}

}  // namespace

void BuildStandInViews(engine::Scene& scene, const std::function<void(engine::ViewManager&)>& popups) {
    UIViewsController::Authoring authoring = BuildCanvasAndViews(scene);
    engine::ViewManager& manager = *authoring.viewManager;
    authoring.playButton =
        &scene.CreateObject("PlayButton", &authoring.startView->Owner()).AddBehaviour<engine::Button>();
    // Runs before the loop below, which adds a bare template just for names still free. A callback
    // that registers only the victory popup therefore leaves five templates to be filled in.
    if (popups) popups(manager);
    for (const char* name : {UIViewsController::VictoryPopupName, UIViewsController::DefeatPopupName,
                             UIViewsController::ExitPopupName, UIViewsController::TroopFormationPopupName,
                             UIViewsController::DrawPathPopupName, UIViewsController::CountDownPopupName}) {
        if (!manager.HasPopup(name))
            manager.RegisterPopup(name, engine::Template(name, [](engine::SceneObject&) {}));
    }
    scene.CreateObject("UIViewsController").AddBehaviour<UIViewsController>(authoring);
}

// playButton stays as a fresh Authoring leaves it.
void BuildBareStandInViews(engine::Scene& scene) {
    scene.CreateObject("UIViewsController").AddBehaviour<UIViewsController>(BuildCanvasAndViews(scene));
}

}  // namespace game::testing
