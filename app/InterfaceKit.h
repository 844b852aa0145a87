#pragma once
// Small builders for the interface content of the scenes: panels, labels and buttons anchored in
// their parent's rectangle. Anchors are fractions of the parent from its top-left corner.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Label;
class SceneObject;
class Scene;
}  // namespace engine

namespace game::ui {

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

engine::SceneObject& Panel(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           const Placement& placement, engine::Color colour);
engine::Label& Text(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                    const Placement& placement, const std::string& text, int fontSize,
                    engine::Color colour = engine::Color::White());
engine::Button& TextButton(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           const Placement& placement, const std::string& text, engine::Color colour);

}  // namespace game::ui
