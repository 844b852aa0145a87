#pragma once
// Small builders for the interface content of the scenes: panels, labels and buttons anchored in
// their parent's rectangle, as the interface's data file describes them. Anchors are fractions of
// the parent from its top-left corner; positions and sizes are canvas pixels.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class ArtImage;
class Button;
class Label;
class SceneObject;
class Scene;
}  // namespace engine

namespace game {

namespace ui {

struct Placement {
    engine::Vec2 anchorMin{0.0f, 0.0f};
    engine::Vec2 anchorMax{1.0f, 1.0f};
    engine::Vec2 position{0.0f, 0.0f};
    engine::Vec2 sizeDelta{0.0f, 0.0f};
};

// Fills the parent.
inline Placement Fill() { return {}; }
// A fixed-size box centred on one anchor point.
inline Placement At(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset = {0.0f, 0.0f}) {
    return {anchor, anchor, offset, size};
}

}  // namespace ui

struct TextLook {
    ui::Placement placement;
    std::string text;
    int fontSize = 0;
    engine::Color colour = engine::Color::White();
};

struct PanelLook {
    ui::Placement placement;
    engine::Color colour;
};

// A drawing stretched into its box, tinted by its colour.
struct ImageLook {
    ui::Placement placement;
    std::string art;
    engine::Color colour = engine::Color::White();
};

struct ButtonLook {
    ui::Placement placement;
    std::string text;
    engine::Color colour;
    // The face's drawing and the caption on it (a little above the middle, on the raised face).
    std::string art;
    int fontSize = 0;
    engine::Vec2 captionOffset;
};

namespace ui {

// An empty box: a place other parts are laid out in.
engine::SceneObject& Box(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                         const Placement& placement);
engine::SceneObject& Panel(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           const PanelLook& look);
engine::Label& Text(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                    const TextLook& look);
engine::Button& TextButton(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           const ButtonLook& look);
// Never catches the pointer: a drawing on a button leaves the taps to it.
engine::ArtImage& Image(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                        const ImageLook& look);

}  // namespace ui

}  // namespace game
