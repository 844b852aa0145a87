/*
 * Turns look structures into scene objects: a shared helper creates the child object and anchors
 * it, and the builders then add the behaviours that draw it or take taps. Panels and boxes come
 * back as the object itself, while labels, drawings and buttons come back as the behaviour, ready
 * for further set-up. The looks are only read during the call, so changing one afterwards does not
 * alter what was built.
 */
#include "battle/scene/InterfaceKit.h"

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

// The rectangle is added before the builders' own behaviours, so a new builder should start here
// too.
engine::SceneObject& Placed(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                            const Placement& placement) {
    auto& object = scene.CreateObject(name, &parent);
    object.AddBehaviour<engine::RectTransform>().SetAnchors(placement.anchorMin, placement.anchorMax,
                                                            placement.position, placement.sizeDelta);
    return object;
}

}  // namespace

engine::SceneObject& Box(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                         const Placement& placement) {
    return Placed(scene, parent, name, placement);
}

engine::SceneObject& Panel(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           const PanelLook& look) {
    auto& object = Placed(scene, parent, name, look.placement);
    object.AddBehaviour<engine::Image>(look.colour);
    return object;
}

engine::Label& Text(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                    const TextLook& look) {
    auto& label =
        Placed(scene, parent, name, look.placement).AddBehaviour<engine::Label>(look.text, look.fontSize);
    label.SetColor(look.colour);
    // The game's text lies over the battlefield as often as over a panel: it always casts a shadow.
    label.SetShadow(true);
    return label;
}

engine::ArtImage& Image(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                        const ImageLook& look) {
    // The false is what keeps the drawing from catching the pointer; the face in TextButton leaves
    // that argument at its default.
    auto& image = Placed(scene, parent, name, look.placement).AddBehaviour<engine::ArtImage>(look.art, false);
    image.SetColor(look.colour);
    return image;
}

engine::Button& TextButton(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           const ButtonLook& look) {
    auto& object = Placed(scene, parent, name, look.placement);
    auto& face = object.AddBehaviour<engine::ArtImage>(look.art);
    face.SetColor(look.colour);
    // The look works on the face through a pointer, so the face is added first and has to stay on
    // the object as long as the look does.
    object.AddBehaviour<engine::ButtonLook>(&face);
    auto& button = object.AddBehaviour<engine::Button>();
    button.SetClickSound(std::string(SoundCues::Button));
    // Anchors from 0,0 to 1,1 with no size change spread the caption over the whole face, and only
    // captionOffset shifts it. No colour is given, so it stays white whatever the face's tint.
    Text(scene, object, "Caption", {{{0, 0}, {1, 1}, look.captionOffset, {0, 0}}, look.text, look.fontSize});
    return button;
}

}  // namespace game::ui
