/*
 * Builds interface pieces in layers: a child object with its rectangle first, then the behaviours
 * that draw it or react to clicks. The public builders share the same first step, and a button's
 * caption is itself a text built as a child of the button. A panel comes back as its object, while
 * texts and buttons come back as their behaviour.
 */
#include "app/InterfaceKit.h"

#include "app/GameArt.h"
#include "engine/core/Scene.h"
#include "engine/ui/ArtImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonLook.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "vocabulary/SoundCues.h"

namespace game::ui {

namespace {

// Every builder here starts with this, so an object has its RectTransform before any image, label
// or button is added to it.
engine::SceneObject& Placed(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                            const Placement& placement) {
    auto& object = scene.CreateObject(name, &parent);
    object.AddBehaviour<engine::RectTransform>().SetAnchors(placement.anchorMin, placement.anchorMax,
                                                            placement.position, placement.sizeDelta);
    return object;
}

}  // namespace

engine::SceneObject& Panel(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           const Placement& placement, engine::Color colour) {
    auto& object = Placed(scene, parent, name, placement);
    object.AddBehaviour<engine::Image>(colour);
    return object;
}

engine::Label& Text(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                    const Placement& placement, const std::string& text, int fontSize, engine::Color colour) {
    auto& label = Placed(scene, parent, name, placement).AddBehaviour<engine::Label>(text, fontSize);
    label.SetColor(colour);
    return label;
}

engine::Button& TextButton(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           const Placement& placement, const std::string& text, engine::Color colour) {
    // The object is kept because it carries the button's behaviours and is also the caption's
    // parent; the caption's anchors run from 0 to 1, so it stretches with the button.
    auto& object = Placed(scene, parent, name, placement);
    auto& face = object.AddBehaviour<engine::ArtImage>(art::kButton);
    face.SetColor(colour);
    // The look is given the address of the face, so the face must be added first.
    object.AddBehaviour<engine::ButtonLook>(&face);
    auto& button = object.AddBehaviour<engine::Button>();
    button.SetClickSound(std::string(SoundCues::Button));
    // The caption sits a little above the middle, on the raised face.
    Text(scene, object, "Caption", {{0, 0}, {1, 1}, {0, -2}, {0, 0}}, text, 30);
    return button;
}

}  // namespace game::ui
