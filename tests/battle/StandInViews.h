#pragma once
// A canvas with a view manager, the four views, a play button and the six popups as bare templates:
// enough screen for the battle tests to see what the controller shows.
#include <functional>

namespace engine {
class Scene;
class ViewManager;
}  // namespace engine

namespace game::testing {

// `popups`, when set, registers the popups instead of the bare templates.
void BuildStandInViews(engine::Scene& scene, const std::function<void(engine::ViewManager&)>& popups = {});

// Only the canvas, the view manager, the four views and the screen controller: no play button and
// no popups (showing one logs an error), for scenes that never look at the screens.
void BuildBareStandInViews(engine::Scene& scene);

}  // namespace game::testing
