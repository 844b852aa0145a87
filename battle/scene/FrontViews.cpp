/*
 * Fills two views that the caller has already created: looks come from the layout, the ui helpers
 * turn them into child objects, and behaviours that drive those children are attached on top. The
 * start view's builder also wires up the settings: one behaviour on the view holds the buttons and
 * their captions, while the panel it opens starts switched off. The builders keep no state of
 * their own.
 */
#include "battle/scene/FrontViews.h"

#include "battle/scene/GameScene.h"
#include "battle/scene/InterfaceKit.h"
#include "battle/scene/InterfaceLayout.h"
#include "engine/core/Scene.h"
#include "engine/ui/ArtImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "screens/BotOpponentName.h"
#include "screens/SearchingIndicator.h"
#include "screens/SettingsPanel.h"

namespace game {

namespace {

// Neither lookup is checked, so the button must have a child named "Caption" that carries a Label.
engine::Label& CaptionOf(engine::Button& button) {
    return *button.Owner().FindChild("Caption")->GetBehaviour<engine::Label>();
}

// The button in the view's corner and the panel it opens over the dimmed view; the dim takes the
// taps meant for what lies under it.
void BuildSettings(engine::Scene& scene, engine::SceneObject& view, const SettingsLayout& layout) {
    auto& open = ui::TextButton(scene, view, kSettingsButtonName, layout.open);
    ui::Image(scene, open.Owner(), "Icon", layout.openIcon);
    // The box and its buttons are children of the dim, so switching this one object shows or hides
    // the whole panel.
    auto& dim = ui::Panel(scene, view, kSettingsPanelName, {ui::Fill(), layout.dim});
    auto& panel = ui::Image(scene, dim, "Box", layout.panel).Owner();
    ui::Text(scene, panel, "Title", layout.title);
    SettingsPanel::Authoring settings;
    settings.open = &open;
    settings.panel = &dim;
    settings.sound = &ui::TextButton(scene, panel, kSoundSwitchName, layout.sound);
    settings.soundCaption = &CaptionOf(*settings.sound);
    settings.music = &ui::TextButton(scene, panel, kMusicSwitchName, layout.music);
    settings.musicCaption = &CaptionOf(*settings.music);
    settings.close = &ui::TextButton(scene, panel, kSettingsCloseName, layout.close);
    // The captions go by position: on before off, sound before music.
    settings.captions = {layout.soundOn, layout.soundOff, layout.musicOn, layout.musicOff};
    // The panel starts closed. SettingsPanel sits on the view and not on the dim, so it is not
    // switched off along with what it opens.
    dim.SetActive(false);
    view.AddBehaviour<SettingsPanel>(std::move(settings));
}

}  // namespace

engine::Button& BuildStartViewContent(engine::Scene& scene, engine::SceneObject& view,
                                      const InterfaceLayout& layout, int levelNumber) {
    ui::Image(scene, view, "Logo", layout.startView.logo);
    ui::Text(scene, view, "Title", layout.startView.title);
    TextLook level = layout.startView.level;
    // The layout's text serves as a prefix and the number is fixed at build time: "Level " and 3
    // give "Level 3".
    level.text += std::to_string(levelNumber);
    ui::Text(scene, view, "Level", level);
    auto& play = ui::TextButton(scene, view, kPlayButtonName, layout.startView.play);
    BuildSettings(scene, view, layout.startView.settings);
    return play;
}

void BuildSearchingViewContent(engine::Scene& scene, engine::SceneObject& view,
                               const InterfaceLayout& layout) {
    const auto& searchingView = layout.searchingView;
    auto& pulse = ui::Image(scene, view, "Pulse", searchingView.pulse);
    auto& searching = ui::Text(scene, view, "Searching", searchingView.searching);
    searching.Owner().AddBehaviour<SearchingIndicator>(&searching, searchingView.searching.text, &pulse);
    auto& name = ui::Text(scene, view, "OpponentName", searchingView.opponentName);
    name.Owner().AddBehaviour<BotOpponentName>(&name);
}

}  // namespace game
