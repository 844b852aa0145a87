/*
 * Builds the match's popups from the layout and registers each with the view manager under its
 * name. RegisterMatchPopups makes one engine::Template per popup; the template's lambda fills the
 * root object it is given with a background, labels and buttons, and adds the popup behaviour that
 * is handed pointers to the controls it works with. Frame draws the common background and title
 * for every popup but the path prompt, which has a panel of its own. The lambdas hold references
 * into the layout, so it is still read whenever a popup is built.
 */
#include "battle/scene/MatchPopups.h"

#include <string>

#include "battle/LevelReport.h"
#include "battle/scene/BattleHud.h"
#include "battle/scene/InterfaceLayout.h"
#include "engine/core/Scene.h"
#include "engine/ui/ArtImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ViewManager.h"
#include "screens/ExitPopups.h"
#include "screens/TimedPopups.h"
#include "screens/UIViewsController.h"

namespace game {

namespace {

using engine::Color;

// Places the root by the shared frame, tints the frame's drawing with the popup's colour and adds
// the title label under the root.
void Frame(engine::SceneObject& root, const PopupsLayout& layout, const std::string& title, Color colour) {
    const ui::Placement& at = layout.frame;
    root.AddBehaviour<engine::RectTransform>().SetAnchors(at.anchorMin, at.anchorMax, at.position,
                                                          at.sizeDelta);
    root.AddBehaviour<engine::ArtImage>(layout.frameArt).SetColor(colour);
    // A copy, because one title look serves several popups and only the text differs between them.
    TextLook look = layout.title;
    look.text = title;
    ui::Text(root.GetScene(), root, "Title", look);
}

// The stars in a row centred on the star's place.
EndPopupReport::Stars StarRow(engine::SceneObject& root, const StarsLook& row) {
    EndPopupReport::Stars stars{{}, row.earned, row.missing};
    for (int i = 0; i < LevelReport::MaximumStars; ++i) {
        ImageLook star = row.star;
        // The offset counts from the middle of the row: three stars 40 pixels apart would lie at
        // -40, 0 and +40. Halving as a float keeps an even number centred too, two stars lying at
        // -20 and +20.
        star.placement.position.x +=
            row.spacing * (static_cast<float>(i) - static_cast<float>(LevelReport::MaximumStars - 1) / 2.0f);
        stars.images.push_back(&ui::Image(root.GetScene(), root, "Star" + std::to_string(i), star));
    }
    return stars;
}

// The message and the numbers are replaced by the level report's.
template <typename Popup>
engine::Template ExitTypePopup(const char* name, const PopupsLayout& layout, const EndPopupLayout& popup) {
    // `popup` is held by reference like `layout`, so it has to live as long; the victory and
    // defeat layouts do, being parts of it.
    return engine::Template(name, [&layout, &popup](engine::SceneObject& root) {
        Frame(root, layout, popup.title, popup.colour);
        auto& scene = root.GetScene();
        auto& text = ui::Text(scene, root, "Message", popup.message);
        auto& numbers = ui::Text(scene, root, "Numbers", popup.numbers);
        // A layout without stars gives the report an empty row, with no images in it.
        EndPopupReport::Stars stars = popup.stars ? StarRow(root, *popup.stars) : EndPopupReport::Stars{};
        // The report goes on the message label's object, while the root carries the popup
        // behaviour itself.
        text.Owner().AddBehaviour<EndPopupReport>(&text, &numbers, std::move(stars));
        auto& exit = ui::TextButton(scene, root, "ExitButton", popup.exit);
        root.AddBehaviour<Popup>(&exit);
    });
}

// The exit popup asks before the level is given up: EXIT starts it over, BACK returns to the battle.
engine::Template LeavePopup(const PopupsLayout& layout) {
    return engine::Template(UIViewsController::ExitPopupName, [&layout](engine::SceneObject& root) {
        Frame(root, layout, layout.leave.title, layout.leave.colour);
        auto& scene = root.GetScene();
        ui::Text(scene, root, "Message", layout.leave.message);
        auto& exit = ui::TextButton(scene, root, "ExitButton", layout.leave.exit);
        auto& back = ui::TextButton(scene, root, "BackButton", layout.leave.back);
        root.AddBehaviour<ExitPopup>(&exit, &back);
    });
}

// The names are copied into the lambda, so the caller's list may be gone by the time the popup is
// built.
engine::Template FormationPopup(std::vector<std::string> names, const PopupsLayout& layout) {
    return engine::Template(
        UIViewsController::TroopFormationPopupName, [names, &layout](engine::SceneObject& root) {
            const int formations = static_cast<int>(names.size());
            Frame(root, layout, layout.formation.title, layout.timedColour);
            auto& timer = ui::Text(root.GetScene(), root, "Timer", layout.formation.timer);
            // Added before the buttons, because each button's listener keeps a reference to it.
            auto& popup = root.AddBehaviour<TroopFormationPopup>(&timer, kFormationSeconds);
            for (int i = 0; i < formations; ++i) {
                // The choices spread evenly across the popup.
                ButtonLook choice = layout.formation.choice;
                // The middle of the i-th of equal shares of the width: four formations stand at
                // 0.125, 0.375, 0.625 and 0.875. Without names the loop does not run, so nothing
                // is divided by zero.
                const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(formations);
                choice.placement.anchorMin.x = choice.placement.anchorMax.x = x;
                choice.text = names[static_cast<std::size_t>(i)];
                auto& button = ui::TextButton(root.GetScene(), root, "Formation" + std::to_string(i), choice);
                // `i` is captured by value, since the loop variable is gone when the player
                // clicks.
                button.OnClick().AddListener([&popup, i] { popup.SelectTroopFormation(i); });
            }
        });
}

// The player draws on the field while this prompt is up, so it lies along the bottom edge, over
// the unit strip (of no use before the battle), not over the field.
engine::Template PathPopup(const PopupsLayout& layout) {
    return engine::Template(UIViewsController::DrawPathPopupName, [&layout](engine::SceneObject& root) {
        const auto& prompt = layout.drawPath;
        const ui::Placement& at = prompt.panel.placement;
        root.AddBehaviour<engine::RectTransform>().SetAnchors(at.anchorMin, at.anchorMax, at.position,
                                                              at.sizeDelta);
        // The prompt's background is a plain colour on its own placement, without the frame's
        // drawing.
        root.AddBehaviour<engine::Image>(prompt.panel.colour);
        auto& scene = root.GetScene();
        ui::Text(scene, root, "Title", prompt.title);
        auto& hint = ui::Text(scene, root, "Hint", prompt.hint);
        auto& timer = ui::Text(scene, root, "Timer", prompt.timer);
        root.AddBehaviour<DrawPathPopup>(&timer, kDrawPathSeconds).SetHintLabel(&hint);
    });
}

engine::Template CountDown(const PopupsLayout& layout) {
    return engine::Template(UIViewsController::CountDownPopupName, [&layout](engine::SceneObject& root) {
        Frame(root, layout, layout.countDown.title, layout.timedColour);
        root.AddBehaviour<CountDownPopup>(&ui::Text(root.GetScene(), root, "Timer", layout.countDown.timer));
    });
}

}  // namespace

// The victory and defeat popups share one builder and differ in behaviour type, name and part of
// the layout.
void RegisterMatchPopups(engine::ViewManager& manager, const std::vector<std::string>& formationNames,
                         const PopupsLayout& layout) {
    manager.RegisterPopup(
        UIViewsController::VictoryPopupName,
        ExitTypePopup<VictoryPopup>(UIViewsController::VictoryPopupName, layout, layout.victory));
    manager.RegisterPopup(
        UIViewsController::DefeatPopupName,
        ExitTypePopup<DefeatPopup>(UIViewsController::DefeatPopupName, layout, layout.defeat));
    manager.RegisterPopup(UIViewsController::ExitPopupName, LeavePopup(layout));
    manager.RegisterPopup(UIViewsController::TroopFormationPopupName, FormationPopup(formationNames, layout));
    manager.RegisterPopup(UIViewsController::DrawPathPopupName, PathPopup(layout));
    manager.RegisterPopup(UIViewsController::CountDownPopupName, CountDown(layout));
}

}  // namespace game
