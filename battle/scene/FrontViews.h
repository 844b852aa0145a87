#pragma once
// What the start and the opponent search views hold: the logo, the level, the play button and the
// settings panel; the search's text that keeps counting dots, the pulse and the opponent's name.
namespace engine {
class Button;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

struct InterfaceLayout;

// Answers the play button.
engine::Button& BuildStartViewContent(engine::Scene& scene, engine::SceneObject& view,
                                      const InterfaceLayout& layout, int levelNumber);
void BuildSearchingViewContent(engine::Scene& scene, engine::SceneObject& view,
                               const InterfaceLayout& layout);

}  // namespace game
