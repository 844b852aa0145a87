#pragma once
// The interface's panels and texts (resources/Scene/Interface.json), in canvas pixels of the
// portrait screen: where each sits in its parent, what it says, its size of type and its colour.
// Which behaviour each one carries, and what a button does, is the code's.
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
    TextSpec caption;
    // Under the icon while a weapon is dragged from it.
    engine::Color dragHighlight;
    std::vector<IconLayout> icons;
};

struct HintsLayout {
    PanelSpec panel;
    TextSpec text;
    std::string drawPath;
    // Shown one after the other once the battle runs.
    std::vector<std::string> battle;
};

struct EndPopupLayout {
    std::string title;
    engine::Color colour;
    TextSpec message;
    ButtonSpec exit;
};

struct PopupsLayout {
    // The panel every popup but the draw-path prompt is drawn on, and its title's place.
    ui::Placement frame;
    std::string frameArt;
    TextSpec title;
    EndPopupLayout victory;
    EndPopupLayout defeat;
    struct {
        std::string title;
        engine::Color colour;
        TextSpec message;
        ButtonSpec exit;
        ButtonSpec back;
    } leave;
    // The popups that count down.
    engine::Color timedColour;
    struct {
        std::string title;
        TextSpec timer;
        // One per formation, spread evenly across the popup at this button's height.
        ButtonSpec choice;
    } formation;
    struct {
        PanelSpec panel;
        TextSpec title;
        TextSpec hint;
        TextSpec timer;
    } drawPath;
    struct {
        std::string title;
        TextSpec timer;
    } countDown;
};

struct InterfaceLayout {
    engine::Color viewBackground;
    struct {
        TextSpec title;
        TextSpec loading;
    } loadingView;
    struct {
        TextSpec title;
        // Its text is followed by the level number.
        TextSpec level;
        ButtonSpec play;
    } startView;
    struct {
        TextSpec searching;
        TextSpec opponentName;
    } searchingView;
    struct {
        PanelSpec topBar;
        TextSpec timer;
        ButtonSpec exit;
        TextSpec level;
    } gameView;
    ScoresLayout scores;
    IconStripLayout iconStrip;
    HintsLayout hints;
    struct {
        PanelSpec panel;
        TextSpec title;
        TextSpec hint;
    } paused;
    PopupsLayout popups;
    struct {
        PanelSpec panel;
        TextSpec title;
        TextSpec reasonText;
        TextSpec hint;
    } configurationError;

    static InterfaceLayout Read(const engine::DataNode& file, DrawingReader& drawings);
};

}  // namespace game
