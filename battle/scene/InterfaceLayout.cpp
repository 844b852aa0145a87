/*
 * Reads the interface's data file into an InterfaceLayout, section by section.
 * InterfaceLayout::Read walks the file's top level and hands the sections to small readers, which
 * share the same building blocks for placements, texts, panels, images and buttons. The node
 * opened for a section is closed with ExpectNoOtherFields once its last field has been read, so a
 * misspelt or leftover field is reported instead of ignored. A new field must therefore be read
 * before that call. One DrawingReader and one ButtonReader are passed down to the sections that
 * need them.
 */
#include "battle/scene/InterfaceLayout.h"

namespace game {

namespace {

using engine::DataNode;

// A box centred on one "anchor" point, or stretched between "anchorMin" and "anchorMax" (the whole
// parent when neither is given); "offset" moves it, "size" is its size (or what it adds to the
// stretched one).
ui::Placement ReadPlacement(const DataNode& node) {
    // Reads its fields straight from the caller's node and leaves the closing check to the caller,
    // which usually has more fields to read from the same node. The defaults of Placement serve as
    // the fallbacks below.
    ui::Placement placement;
    // With "anchor" present, "anchorMin" and "anchorMax" are not read at all, so a node giving
    // both forms still has unread fields when its caller closes it. For example, anchor 0.5, 0
    // with size 200, 80 is a 200 by 80 box on the middle of the parent's top edge; without an
    // anchor, size -40, -40 is the whole parent made 40 pixels smaller each way.
    if (node.Has("anchor")) {
        placement.anchorMin = placement.anchorMax = node.Vector2("anchor");
    } else {
        placement.anchorMin = node.Vector2("anchorMin", placement.anchorMin);
        placement.anchorMax = node.Vector2("anchorMax", placement.anchorMax);
    }
    placement.position = node.Vector2("offset", placement.position);
    placement.sizeDelta = node.Vector2("size", placement.sizeDelta);
    return placement;
}

TextLook ReadText(const DataNode& node) {
    TextLook look;
    look.placement = ReadPlacement(node);
    // A text may be left out, which gives an empty label; the colour falls back to the look's
    // white.
    look.text = node.Text("text", "");
    look.fontSize = node.Integer("fontSize", 1);
    look.colour = node.Colour("colour", look.colour);
    node.ExpectNoOtherFields();
    return look;
}

// The child node lives until the full expression ends, and the look returned owns its text, so
// nothing refers back to the node.
TextLook ReadText(const DataNode& parent, std::string_view key) { return ReadText(parent.Object(key)); }

PanelLook ReadPanel(const DataNode& parent, std::string_view key) {
    const DataNode node = parent.Object(key);
    // Unlike a text or an image, a panel has no fallback colour: the file must name one. Braced
    // values are evaluated left to right, so the placement is read first.
    PanelLook look{ReadPlacement(node), node.Colour("colour")};
    node.ExpectNoOtherFields();
    return look;
}

ImageLook ReadImage(const DataNode& parent, std::string_view key, DrawingReader& drawings) {
    const DataNode node = parent.Object(key);
    ImageLook look{ReadPlacement(node), drawings.Read(node, "art"),
                   node.Colour("colour", engine::Color::White())};
    node.ExpectNoOtherFields();
    return look;
}

// Every button shares its face's drawing and its caption's type (the file's "buttons").
class ButtonReader {
public:
    // Reads the shared style once, at construction, and keeps neither the file nor the drawings,
    // so Read can be const and needs just the button's parent node.
    ButtonReader(const DataNode& file, DrawingReader& drawings) {
        const DataNode style = file.Object("buttons");
        m_style.art = drawings.Read(style, "art");
        m_style.fontSize = style.Integer("fontSize", 1);
        m_style.captionOffset = style.Vector2("captionOffset");
        style.ExpectNoOtherFields();
    }

    ButtonLook Read(const DataNode& parent, std::string_view key) const {
        const DataNode node = parent.Object(key);
        // Starts from a copy of the shared style, then replaces placement, text and colour; art,
        // fontSize and captionOffset remain as the "buttons" section gave them. A button's node
        // that tries to set its own fontSize leaves a field unread for the check below.
        ButtonLook look = m_style;
        look.placement = ReadPlacement(node);
        look.text = node.Text("text", "");
        look.colour = node.Colour("colour");
        node.ExpectNoOtherFields();
        return look;
    }

private:
    ButtonLook m_style;
};

// Names are matched exactly, including capitals. A new unit needs its line here and its name in
// the failure text.
EIconUnitType ReadIconUnit(const DataNode& node, std::string_view key) {
    const std::string name = node.Text(key);
    if (name == "Ballista") return EIconUnitType::Ballista;
    if (name == "Catapult") return EIconUnitType::Catapult;
    if (name == "Ship") return EIconUnitType::Ship;
    if (name == "PetardMan") return EIconUnitType::PetardMan;
    // Fail must not return: there is no value to give back after it.
    node.Fail(key, "one of the units an icon stands for (Ballista, Catapult, Ship, PetardMan)");
}

ScoresLayout ReadScores(const DataNode& node) {
    ScoresLayout scores;
    const DataNode castle = node.Object("castleIcon");
    scores.castleIconX = castle.Number("x");
    scores.castleIconSize = castle.Vector2("size");
    castle.ExpectNoOtherFields();
    const DataNode soldier = node.Object("soldierIcon");
    scores.soldierIconX = soldier.Number("x");
    scores.soldierIconSize = soldier.Vector2("size");
    soldier.ExpectNoOtherFields();
    const DataNode alive = node.Object("alive");
    scores.aliveX = alive.Number("x");
    scores.aliveSize = alive.Vector2("size");
    scores.aliveFontSize = alive.Integer("fontSize", 1);
    // ReadSided calls the lambda with the node holding the sides and the name of one side, so the
    // same helper serves colours here and plain numbers for the inset below.
    scores.aliveColour = ReadSided(
        alive, "colour", [](const DataNode& sides, std::string_view side) { return sides.Colour(side); });
    alive.ExpectNoOtherFields();
    scores.inset = ReadSided(node, "inset",
                             [](const DataNode& sides, std::string_view side) { return sides.Number(side); });
    node.ExpectNoOtherFields();
    return scores;
}

IconStripLayout ReadIconStrip(const DataNode& node, DrawingReader& drawings) {
    IconStripLayout strip;
    strip.cellWidth = node.Number("cellWidth");
    strip.height = node.Number("height");
    strip.cellsShown = node.Integer("cellsShown", 1);
    strip.offset = node.Vector2("offset");
    strip.colour = node.Colour("colour");
    strip.centreOffset = node.Vector2("centreOffset");
    strip.iconInset = node.Vector2("iconInset");
    strip.caption = ReadText(node, "caption");
    strip.dragHighlight = node.Colour("dragHighlight");
    strip.moreLeft = ReadText(node, "moreLeft");
    strip.moreRight = ReadText(node, "moreRight");
    // Icons keep the file's order. A unit listed twice is not rejected here and yields two
    // entries.
    for (const DataNode& icon : node.Objects("icons")) {
        strip.icons.push_back({ReadIconUnit(icon, "unit"), icon.Text("caption"), drawings.Read(icon, "art")});
        icon.ExpectNoOtherFields();
    }
    // An empty list is refused, so code using the strip can count on at least one icon.
    if (strip.icons.empty()) node.Fail("icons", "at least one icon");
    node.ExpectNoOtherFields();
    return strip;
}

HintsLayout ReadHints(const DataNode& node) {
    // Filled by position, so the order must match the members of HintsLayout. The last five are
    // all plain strings: swapping two would still compile and show the wrong hint.
    HintsLayout hints{ReadPanel(node, "panel"), ReadText(node, "text"),  node.Text("drawPath"),
                      node.Text("pullWeapon"),  node.Text("swipeStrip"), node.Text("pickShips"),
                      node.Text("tapShip")};
    node.ExpectNoOtherFields();
    return hints;
}

EndPopupLayout ReadEndPopup(const DataNode& node, const ButtonReader& buttons, DrawingReader& drawings) {
    // The nullopt holds the place of the stars until the optional section below is read; "exit"
    // goes through the shared button style.
    EndPopupLayout popup{node.Text("title"),        node.Colour("colour"), ReadText(node, "message"),
                         ReadText(node, "numbers"), std::nullopt,          buttons.Read(node, "exit")};
    // A popup without "stars" is valid and keeps the empty optional, so users of the layout must
    // test it before drawing any.
    if (node.Has("stars")) {
        const DataNode stars = node.Object("stars");
        // The inner braces take only a placement and a drawing; the tints for earned and missing
        // stars are separate fields beside them.
        popup.stars = StarsLook{{ReadPlacement(stars), drawings.Read(stars, "art")},
                                stars.Number("spacing"),
                                stars.Colour("earned"),
                                stars.Colour("missing")};
        stars.ExpectNoOtherFields();
    }
    node.ExpectNoOtherFields();
    return popup;
}

SettingsLayout ReadSettings(const DataNode& node, const ButtonReader& buttons, DrawingReader& drawings) {
    SettingsLayout settings;
    settings.open = buttons.Read(node, "open");
    settings.openIcon = ReadImage(node, "openIcon", drawings);
    settings.dim = node.Colour("dim");
    settings.panel = ReadImage(node, "panel", drawings);
    settings.title = ReadText(node, "title");
    // The switches' own "text" may be omitted, whereas the wordings for on and off, read further
    // down, have no fallback.
    settings.sound = buttons.Read(node, "sound");
    settings.music = buttons.Read(node, "music");
    settings.close = buttons.Read(node, "close");
    settings.soundOn = node.Text("soundOn");
    settings.soundOff = node.Text("soundOff");
    settings.musicOn = node.Text("musicOn");
    settings.musicOff = node.Text("musicOff");
    node.ExpectNoOtherFields();
    return settings;
}

PopupsLayout ReadPopups(const DataNode& node, const ButtonReader& buttons, DrawingReader& drawings) {
    PopupsLayout popups;
    const DataNode frame = node.Object("frame");
    // The frame's placement fields sit directly in its node, next to "art" and "title", and this
    // one frame is read once for the popups rather than per popup.
    popups.frame = ReadPlacement(frame);
    popups.frameArt = drawings.Read(frame, "art");
    popups.title = ReadText(frame, "title");
    frame.ExpectNoOtherFields();
    // Both endings go through the same reader, which closes the node itself; the sections below
    // are read inline and closed here.
    popups.victory = ReadEndPopup(node.Object("victory"), buttons, drawings);
    popups.defeat = ReadEndPopup(node.Object("defeat"), buttons, drawings);

    const DataNode leave = node.Object("leave");
    popups.leave = {leave.Text("title"), leave.Colour("colour"), ReadText(leave, "message"),
                    buttons.Read(leave, "exit"), buttons.Read(leave, "back")};
    leave.ExpectNoOtherFields();

    popups.timedColour = node.Colour("timedColour");
    const DataNode formation = node.Object("formation");
    // The titles of these popups are bare strings, since the look of a title comes from the frame;
    // "drawPath" has its own panel and so reads its title as a full text.
    popups.formation = {formation.Text("title"), ReadText(formation, "timer"),
                        buttons.Read(formation, "choice")};
    formation.ExpectNoOtherFields();
    const DataNode drawPath = node.Object("drawPath");
    popups.drawPath = {ReadPanel(drawPath, "panel"), ReadText(drawPath, "title"), ReadText(drawPath, "hint"),
                       ReadText(drawPath, "timer")};
    drawPath.ExpectNoOtherFields();
    const DataNode countDown = node.Object("countDown");
    popups.countDown = {countDown.Text("title"), ReadText(countDown, "timer")};
    countDown.ExpectNoOtherFields();
    node.ExpectNoOtherFields();
    return popups;
}

}  // namespace

InterfaceLayout InterfaceLayout::Read(const DataNode& file, DrawingReader& drawings) {
    InterfaceLayout layout;
    // Built before the sections because the start view, the game view and the popups read their
    // buttons through it. It also takes "buttons" from the file, which the last check needs.
    const ButtonReader buttons(file, drawings);
    layout.viewBackground = file.Colour("viewBackground");

    const DataNode loading = file.Object("loadingView");
    layout.loadingView = {ReadText(loading, "title"), ReadText(loading, "loading")};
    loading.ExpectNoOtherFields();
    const DataNode start = file.Object("startView");
    // Filled in member order. The settings are nested inside "startView", and ReadSettings closes
    // that inner node before the start view's own check runs.
    layout.startView = {ReadImage(start, "logo", drawings), ReadText(start, "title"),
                        ReadText(start, "level"), buttons.Read(start, "play"),
                        ReadSettings(start.Object("settings"), buttons, drawings)};
    start.ExpectNoOtherFields();
    const DataNode searching = file.Object("searchingView");
    layout.searchingView = {ReadText(searching, "searching"), ReadText(searching, "opponentName"),
                            ReadImage(searching, "pulse", drawings)};
    searching.ExpectNoOtherFields();
    const DataNode game = file.Object("gameView");
    layout.gameView = {ReadPanel(game, "topBar"), ReadText(game, "timer"), buttons.Read(game, "exit"),
                       ReadText(game, "level")};
    game.ExpectNoOtherFields();

    layout.scores = ReadScores(file.Object("scores"));
    layout.iconStrip = ReadIconStrip(file.Object("iconStrip"), drawings);
    layout.hints = ReadHints(file.Object("hints"));
    const DataNode paused = file.Object("paused");
    layout.paused = {ReadPanel(paused, "panel"), ReadText(paused, "title"), ReadText(paused, "hint")};
    paused.ExpectNoOtherFields();
    layout.popups = ReadPopups(file.Object("popups"), buttons, drawings);
    const DataNode error = file.Object("configurationError");
    layout.configurationError = {ReadPanel(error, "panel"), ReadText(error, "title"),
                                 ReadText(error, "reason"), ReadText(error, "hint")};
    error.ExpectNoOtherFields();
    // Has to stay after the last section: one read later would still count as an unexpected field
    // here.
    file.ExpectNoOtherFields();
    return layout;
}

}  // namespace game
