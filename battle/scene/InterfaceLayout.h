#pragma once
// The interface's panels and texts (resources/Scene/Interface.json), in canvas pixels of the
// portrait screen: where each sits in its parent, what it says, its size of type and its colour.
// Which behaviour each one carries, and what a button does, is the code's.
#include <optional>
#include <string>
#include <vector>

#include "battle/scene/InterfaceKit.h"
#include "battle/scene/SceneDataReading.h"
#include "vocabulary/TeamEnums.h"

namespace game {

// One side's part of the top bar: its castle, a soldier and the count of its living soldiers,
// placed from the bar's end on that side (the red side's from the right, `inset` further in).
struct ScoresLayout {
    float castleIconX = 0.0f;
    engine::Vec2 castleIconSize;
    float soldierIconX = 0.0f;
    engine::Vec2 soldierIconSize;
    float aliveX = 0.0f;
    engine::Vec2 aliveSize;
    int aliveFontSize = 0;
    Sided<engine::Color> aliveColour;
    Sided<float> inset;
};

struct IconLayout {
    EIconUnitType unit = EIconUnitType::Locked;
    std::string caption;
    std::string art;
};

// The unit icons in a strip: `cellsShown` cells of `cellWidth` at a time, the row with an empty
// cell at each end so that every icon can be scrolled to the centre marker.
struct IconStripLayout {
    float cellWidth = 0.0f;
    float height = 0.0f;
    int cellsShown = 0;
    engine::Vec2 offset;
    engine::Color colour;
    engine::Vec2 centreOffset;
    // How much smaller than its cell an icon is.
    engine::Vec2 iconInset;
    TextLook caption;
    // Under the icon while a weapon is dragged from it.
    engine::Color dragHighlight;
    // Beside the window's edges, placed in the strip's box, while more icons lie beyond them.
    TextLook moreLeft;
    TextLook moreRight;
    std::vector<IconLayout> icons;
};

struct HintsLayout {
    PanelLook panel;
    TextLook text;
    std::string drawPath;
    // In the battle, each until it is done.
    std::string pullWeapon;
    std::string swipeStrip;
    // While the ships are not on the field, then once they are.
    std::string pickShips;
    std::string tapShip;
};

// A row of LevelReport::MaximumStars drawings `spacing` pixels apart, centred on the star's place.
struct StarsLook {
    ImageLook star;
    float spacing = 0.0f;
    engine::Color earned;
    engine::Color missing;
};

struct EndPopupLayout {
    std::string title;
    engine::Color colour;
    TextLook message;
    // The battle's numbers (shots, hits, soldiers lost).
    TextLook numbers;
    // Only where stars can be earned.
    std::optional<StarsLook> stars;
    ButtonLook exit;
};

// The start view's settings button (a drawing on a button) and the panel it opens over a dimmed
// view; each switch's caption says whether its sound is on.
struct SettingsLayout {
    ButtonLook open;
    ImageLook openIcon;
    engine::Color dim;
    // The panel's drawing: the popups' frame, as a rule.
    ImageLook panel;
    TextLook title;
    ButtonLook sound;
    ButtonLook music;
    ButtonLook close;
    std::string soundOn;
    std::string soundOff;
    std::string musicOn;
    std::string musicOff;
};

struct PopupsLayout {
    // The panel every popup but the draw-path prompt is drawn on, and its title's place.
    ui::Placement frame;
    std::string frameArt;
    TextLook title;
    EndPopupLayout victory;
    EndPopupLayout defeat;
    struct {
        std::string title;
        engine::Color colour;
        TextLook message;
        ButtonLook exit;
        ButtonLook back;
    } leave;
    // The popups that count down.
    engine::Color timedColour;
    struct {
        std::string title;
        TextLook timer;
        // One per formation, spread evenly across the popup at this button's height.
        ButtonLook choice;
    } formation;
    struct {
        PanelLook panel;
        TextLook title;
        TextLook hint;
        TextLook timer;
    } drawPath;
    struct {
        std::string title;
        TextLook timer;
    } countDown;
};

struct InterfaceLayout {
    engine::Color viewBackground;
    struct {
        TextLook title;
        TextLook loading;
    } loadingView;
    struct {
        ImageLook logo;
        TextLook title;
        // Its text is followed by the level number.
        TextLook level;
        ButtonLook play;
        SettingsLayout settings;
    } startView;
    struct {
        // Its text is followed by the dots of the search under way.
        TextLook searching;
        TextLook opponentName;
        // Spreads and fades over and over while the search runs.
        ImageLook pulse;
    } searchingView;
    struct {
        PanelLook topBar;
        TextLook timer;
        ButtonLook exit;
        TextLook level;
    } gameView;
    ScoresLayout scores;
    IconStripLayout iconStrip;
    HintsLayout hints;
    struct {
        PanelLook panel;
        TextLook title;
        TextLook hint;
    } paused;
    PopupsLayout popups;
    struct {
        PanelLook panel;
        TextLook title;
        TextLook reasonText;
        TextLook hint;
    } configurationError;

    static InterfaceLayout Read(const engine::DataNode& file, DrawingReader& drawings);
};

}  // namespace game
