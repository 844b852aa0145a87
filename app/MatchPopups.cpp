/*
 * Describes each match popup as a template: a name and a function that fills an empty root object
 * with a background, texts, buttons and finally the behaviour that runs the popup. The behaviours
 * receive pointers to the labels and buttons they work with, so those parts are created first.
 * Registration hands the templates to the view manager under the names UIViewsController uses.
 * What a template needs from outside is copied into its function, so it does not depend on the
 * caller's variables.
 */
#include "app/MatchPopups.h"

#include <string>

#include "app/BattleHud.h"
#include "app/GameArt.h"
#include "app/InterfaceKit.h"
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

// Gives the root its rectangle and background, so it must run before children are placed. The
// panel is 460 by 360 with its centre 40 below the middle of the parent, and the title's centre
// lies 72 below the panel's top (0.2 of 360).
void Frame(engine::SceneObject& root, const std::string& title, Color colour) {
    root.AddBehaviour<engine::RectTransform>().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {460, 360});
    root.AddBehaviour<engine::ArtImage>(art::kPanel).SetColor(colour);
    ui::Text(root.GetScene(), root, "Title", ui::At({0.5f, 0.2f}, {420, 60}), title, 40);
}

// The message is replaced by the level report's line naming what decided the level.
template <typename Popup>
engine::Template ExitTypePopup(const char* name, std::string title, std::string message, Color colour,
                               std::string button, bool reported) {
    // Captures by value: the strings are parameters of this function and are gone once it has
    // returned.
    return engine::Template(name, [=](engine::SceneObject& root) {
        Frame(root, title, colour);
        auto& scene = root.GetScene();
        auto& text = ui::Text(scene, root, "Message", ui::At({0.5f, 0.45f}, {440, 50}), message, 24);
        // The report sits on the message's own object and gets the label to write to; without it
        // the message passed in stays as it is.
        if (reported) text.Owner().AddBehaviour<EndPopupReport>(&text);
        auto& exit = ui::TextButton(scene, root, "ExitButton", ui::At({0.5f, 0.78f}, {240, 80}), button,
                                    {0.95f, 0.62f, 0.12f, 1});
        root.AddBehaviour<Popup>(&exit);
    });
}

// The exit popup asks before the level is given up: EXIT starts it over, BACK returns to the battle.
engine::Template LeavePopup() {
    return engine::Template(UIViewsController::ExitPopupName, [](engine::SceneObject& root) {
        Frame(root, "Leave the battle?", {0.18f, 0.18f, 0.22f, 0.95f});
        auto& scene = root.GetScene();
        ui::Text(scene, root, "Message", ui::At({0.5f, 0.45f}, {420, 50}), "The level starts over.", 26);
        // On the 460 wide panel the centres lie at about 124 and 336, so two buttons of 190 leave
        // a gap of about 22 between them.
        auto& exit = ui::TextButton(scene, root, "ExitButton", ui::At({0.27f, 0.78f}, {190, 80}), "EXIT",
                                    {0.95f, 0.62f, 0.12f, 1});
        auto& back = ui::TextButton(scene, root, "BackButton", ui::At({0.73f, 0.78f}, {190, 80}), "BACK",
                                    {0.20f, 0.42f, 0.90f, 1});
        // Both arguments are buttons, so swapping them would still compile: exit comes first, back
        // second.
        root.AddBehaviour<ExitPopup>(&exit, &back);
    });
}

constexpr Color kTimedPopup{0.12f, 0.16f, 0.26f, 0.94f};

// The label starts out empty; the caller passes it on to the popup's behaviour.
engine::Label& TimerText(engine::SceneObject& root, engine::Vec2 anchor, int size) {
    return ui::Text(root.GetScene(), root, "Timer", ui::At(anchor, {300, 90}), "", size,
                    {1.0f, 0.85f, 0.3f, 1});
}

engine::Template FormationPopup(std::vector<std::string> names) {
    return engine::Template(UIViewsController::TroopFormationPopupName, [names](engine::SceneObject& root) {
        const int formations = static_cast<int>(names.size());
        Frame(root, "Choose a formation", kTimedPopup);
        auto& timer = TimerText(root, {0.5f, 0.42f}, 48);
        // Added before the buttons, because their click listeners refer to it.
        auto& popup = root.AddBehaviour<TroopFormationPopup>(&timer, kFormationSeconds);
        for (int i = 0; i < formations; ++i) {
            // Splits the width into equal shares and centres a button in each. Three names give
            // 1/6, 1/2 and 5/6, about 153 apart on the 460 wide panel for buttons 120 wide. With
            // no names the loop does not run, so nothing is divided by zero.
            const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(formations);
            auto& button = ui::TextButton(root.GetScene(), root, "Formation" + std::to_string(i),
                                          ui::At({x, 0.75f}, {120, 80}), names[static_cast<std::size_t>(i)],
                                          {0.20f, 0.42f, 0.90f, 1});
            // The index is captured by value, so each button keeps its own number; a reference
            // would follow the loop variable. The popup is on the root, the parent of these
            // buttons.
            button.OnClick().AddListener([&popup, i] { popup.SelectTroopFormation(i); });
        }
    });
}

// The player draws on the field while this prompt is up, so it lies along the bottom edge, over
// the unit strip (of no use before the battle), not over the field.
engine::Template PathPopup() {
    return engine::Template(UIViewsController::DrawPathPopupName, [](engine::SceneObject& root) {
        // Anchored to the bottom edge: the centre is raised by 44, half the height of 88, so the
        // strip ends exactly at the edge. Frame is not used because it would centre the popup.
        root.AddBehaviour<engine::RectTransform>().SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -44},
                                                              {540, 88});
        root.AddBehaviour<engine::Image>(kTimedPopup);
        auto& scene = root.GetScene();
        // Title and hint are centred at 0.42 rather than 0.5 to leave the right end to the timer.
        ui::Text(scene, root, "Title", ui::At({0.42f, 0.32f}, {440, 40}), "Draw your path", 30);
        ui::Text(scene, root, "Hint", ui::At({0.42f, 0.74f}, {440, 32}), "from your castle to theirs", 22);
        auto& timer =
            ui::Text(scene, root, "Timer", ui::At({0.9f, 0.5f}, {90, 80}), "", 48, {1.0f, 0.85f, 0.3f, 1});
        root.AddBehaviour<DrawPathPopup>(&timer, kDrawPathSeconds);
    });
}

engine::Template CountDown() {
    return engine::Template(UIViewsController::CountDownPopupName, [](engine::SceneObject& root) {
        Frame(root, "Get ready", kTimedPopup);
        // Unlike the other timed popups, this one is given no number of seconds here.
        root.AddBehaviour<CountDownPopup>(&TimerText(root, {0.5f, 0.6f}, 96));
    });
}

}  // namespace

// Each popup's name is given twice, to the manager and to its template, and the two must stay the
// same.
void RegisterMatchPopups(engine::ViewManager& manager, const std::vector<std::string>& formationNames) {
    manager.RegisterPopup(
        UIViewsController::VictoryPopupName,
        ExitTypePopup<VictoryPopup>(UIViewsController::VictoryPopupName, "Victory!", "The enemy is beaten.",
                                    {0.12f, 0.38f, 0.18f, 0.95f}, "Next level", true));
    manager.RegisterPopup(
        UIViewsController::DefeatPopupName,
        ExitTypePopup<DefeatPopup>(UIViewsController::DefeatPopupName, "Defeat", "Your army has fallen.",
                                   {0.40f, 0.10f, 0.10f, 0.95f}, "Retry", true));
    manager.RegisterPopup(UIViewsController::ExitPopupName, LeavePopup());
    manager.RegisterPopup(UIViewsController::TroopFormationPopupName, FormationPopup(formationNames));
    manager.RegisterPopup(UIViewsController::DrawPathPopupName, PathPopup());
    manager.RegisterPopup(UIViewsController::CountDownPopupName, CountDown());
}

}  // namespace game
