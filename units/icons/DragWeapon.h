#pragma once
// An interface icon dragged onto the battlefield to place a weapon: while dragging, a picture of
// the icon follows the pointer on the interface; on release a weapon is created from the template at
// the world point under the picture when the drop area allows it there (WeaponDropRule), and
// otherwise the picture glides back to its icon and nothing is placed. Only weapons whose
// configuration record allows placement by dragging can be dragged.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/EventHandlers.h"
#include "modules/game_configuration/Config.h"
#include "units/icons/WeaponDropRule.h"
#include "units/weapons/WeaponTemplates.h"
#include "vocabulary/UnitAssets.h"

namespace engine {
class ArtImage;
class Image;
class RectTransform;
class ScrollStrip;
}  // namespace engine

namespace game {

class DragWeapon final : public engine::Behaviour,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    // The name of the picture object made for a drag.
    static constexpr const char* IconObjectName = "icon";
    // How long a refused picture takes to glide back to its icon.
    static constexpr float GlideBackSeconds = 0.25f;

    // The template (expected: a blue weapon with inScene false); the weapon asset its weapon
    // behaviour carries names the configuration record. Required. The drop area says where the
    // weapon may be put down.
    DragWeapon(WeaponTemplate weaponTemplate, WeaponDropArea dropArea, bool dragOnSurfaces = true);

    void Inject(engine::di::Container& container) override;
    void Construct(MirelModules::GameConfiguration::Config& config);

    const std::optional<MirelModules::GameConfiguration::Weapons>& WeaponConfig() const {
        return m_weaponConfig;
    }
    bool DragOnSurfaces() const { return dragOnSurfaces; }
    const WeaponDropArea& DropArea() const { return m_dropArea; }
    // The picture being dragged; nullptr outside a drag.
    engine::SceneObject* DraggingIcon() const { return m_DraggingIcon.Get(); }

    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;
    void SetDraggedPosition(const engine::PointerEventData& event);

    bool dragOnSurfaces;

private:
    // The drawing of a child of the icon (its artwork); nullptr when it has none.
    const engine::ArtImage* IconArtwork() const;
    // The refused picture glides back to the icon, then goes.
    void GiveBack(engine::SceneObject& picture);

    WeaponTemplate m_weaponTemplate;
    WeaponDropArea m_dropArea;
    std::optional<MirelModules::GameConfiguration::Weapons> m_weaponConfig;
    engine::Ref<engine::SceneObject> m_DraggingIcon;
    engine::Ref<engine::RectTransform> m_DraggingPlane;
    engine::Ref<engine::Image> m_image;
    // The strip a drag along it was handed to (the icon stays in its row); null otherwise.
    engine::Ref<engine::ScrollStrip> m_strip;
    bool m_removed = false;
};

// The first behaviour of type T on the object or, failing that, on its nearest ancestor with one;
// nullptr for a missing object or when none has one.
template <typename T>
T* FindInParents(const engine::SceneObject* object) {
    return object == nullptr ? nullptr : object->GetBehaviourInParent<T>();
}

}  // namespace game
