#pragma once
// The six match popups, registered with the view manager under their names: the formation choice
// (one button per blue formation), the path drawing, the count-down, and the three popups whose
// exit button starts the level over.
#include <string>
#include <vector>

namespace engine {
class ViewManager;
}  // namespace engine

namespace game {

struct PopupsLayout;

// Seconds the player has to choose a formation, and to draw the path.
inline constexpr int kFormationSeconds = 8;
inline constexpr int kDrawPathSeconds = 8;

// One formation button per name, in order; button i chooses blue formation i. The popups are drawn
// as `layout` says; it must outlive the manager's scene.
void RegisterMatchPopups(engine::ViewManager& manager, const std::vector<std::string>& formationNames,
                         const PopupsLayout& layout);

}  // namespace game
