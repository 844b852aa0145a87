#pragma once
// The game scene's wiring: the battlefield with its two castles and obstacle markers, the unit
// groups, the screens and the six popups, each with its behaviours, placed and drawn as the scene's
// data says (GameAssets::data). When the game configuration cannot be used, a scene that says so
// stands in its place.
#include <string>

namespace engine {
class Scene;
}

namespace game {

struct GameAssets;
struct SceneData;

// Names of the scene's views (also registered with the view manager).
inline constexpr const char* kLoadingViewName = "LoadingView";
inline constexpr const char* kStartViewName = "StartView";
inline constexpr const char* kSearchingOpponentViewName = "SearchingOpponentView";
inline constexpr const char* kGameViewName = "GameView";
inline constexpr const char* kPlayButtonName = "PlayButton";
// The start view's settings: its button, the panel it opens and the panel's buttons.
inline constexpr const char* kSettingsButtonName = "SettingsButton";
inline constexpr const char* kSettingsPanelName = "SettingsPanel";
inline constexpr const char* kSoundSwitchName = "SoundSwitch";
inline constexpr const char* kMusicSwitchName = "MusicSwitch";
inline constexpr const char* kSettingsCloseName = "SettingsDone";
inline constexpr const char* kConfigErrorViewName = "ConfigurationErrorView";
// The first level's hints for a newcomer.
inline constexpr const char* kHintName = "FirstLevelHint";
// Over everything while the app is paused.
inline constexpr const char* kPausedOverlayName = "PausedOverlay";
// The overlay's canvas: above the game's and the consent popups' (1000).
inline constexpr int kPauseCanvasOrder = 2000;
// The unit icon strip of the game view, its centre marker and the marks of more icons beyond.
inline constexpr const char* kIconStripName = "IconStrip";
inline constexpr const char* kMoreLeftName = "MoreLeft";
inline constexpr const char* kMoreRightName = "MoreRight";
inline constexpr const char* kIconCentreName = "IconCentre";

// The particle system the units' effects go to.
inline constexpr const char* kEffectsName = "Effects";

inline constexpr int kScreenWidth = 540;
inline constexpr int kScreenHeight = 960;

void BuildGameScene(engine::Scene& scene, GameAssets& assets);
void BuildConfigurationErrorScene(engine::Scene& scene, const SceneData& data, const std::string& reason);
// What the screen shows before the game scene, while the configuration service has not answered:
// the game scene's loading view, alone.
void BuildLoadingScene(engine::Scene& scene, const SceneData& data);

}  // namespace game
