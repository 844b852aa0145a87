#pragma once
// The content of the game scene, as an editor would have authored it: the battlefield with its two
// castles and obstacle markers, the unit groups, the screens and the six popups. When the game
// configuration cannot be used, a scene that says so stands in its place.
#include <string>

namespace engine {
class Scene;
}

namespace game {

struct GameAssets;

// Names of the scene's views (also registered with the view manager).
inline constexpr const char* kLoadingViewName = "LoadingView";
inline constexpr const char* kStartViewName = "StartView";
inline constexpr const char* kSearchingOpponentViewName = "SearchingOpponentView";
inline constexpr const char* kGameViewName = "GameView";
inline constexpr const char* kPlayButtonName = "PlayButton";
inline constexpr const char* kConfigErrorViewName = "ConfigurationErrorView";
// The first level's hints for a newcomer.
inline constexpr const char* kHintName = "FirstLevelHint";
// Over everything while the app is paused.
inline constexpr const char* kPausedOverlayName = "PausedOverlay";
// The unit icon strip of the game view and its centre marker.
inline constexpr const char* kIconStripName = "IconStrip";
inline constexpr const char* kIconCentreName = "IconCentre";

inline constexpr int kScreenWidth = 540;
inline constexpr int kScreenHeight = 960;

void BuildGameScene(engine::Scene& scene, GameAssets& assets);
void BuildConfigurationErrorScene(engine::Scene& scene, const std::string& reason);
// What the screen shows before the game scene, while the configuration service has not answered:
// the game scene's loading view, alone.
void BuildLoadingScene(engine::Scene& scene);

}  // namespace game
