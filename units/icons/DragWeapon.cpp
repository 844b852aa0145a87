/*
 * Turns a drag on an interface icon into either a swipe of the strip or a weapon placed on the
 * field. Construct comes first: it copies the weapon's configuration record, works out the shot
 * reach and hides the icon's image. OnBeginDrag then chooses the course of the drag by setting one
 * of two references: with m_strip set, the later events are passed on to the strip; with
 * m_DraggingIcon set, they move a picture. OnEndDrag clears whichever is set, and for a picture
 * asks CanDropWeaponAt whether to create the weapon or glide the picture back.
 */
#include "units/icons/DragWeapon.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ArtImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollStrip.h"

namespace game {

using MirelModules::GameConfiguration::Config;

DragWeapon::DragWeapon(WeaponTemplate weaponTemplate, WeaponDropArea dropArea, bool onSurfaces)
    : dragOnSurfaces(onSurfaces),
      m_weaponTemplate(std::move(weaponTemplate)),
      m_dropArea(std::move(dropArea)) {
    // Construct reads the template's weapon without checking it, so an incomplete template is
    // refused here.
    if (!m_weaponTemplate)
        throw std::invalid_argument("DragWeapon needs a weapon template with its Weapon asset");
}

void DragWeapon::Inject(engine::di::Container& container) { Construct(container.Resolve<Config>()); }

void DragWeapon::Construct(Config& config) {
    // Cleared first, so that a second call whose configuration lacks this weapon does not keep the
    // old record. The first record with the matching identifier wins.
    m_weaponConfig.reset();
    for (auto& record : config.Weapons()) {
        if (record.id == m_weaponTemplate.weapon->WeaponId()) {
            m_weaponConfig = record;
            break;
        }
    }
    // With no record, or no known flight per pull, the reach given by the caller stays as it is.
    if (m_weaponConfig && m_dropArea.flightPerPull > 0.0f)
        m_dropArea.reach =
            ShotReach(m_dropArea.flightPerPull, m_weaponConfig->radiusMax, m_weaponConfig->damageRadius);
    m_image = Owner().GetBehaviour<engine::Image>();
    if (m_image) m_image->SetEnabled(false);
    // This weapon is not placed by dragging: the icon cannot be dragged.
    if (m_weaponConfig && !m_weaponConfig->dragAndDrop) {
        // The flag makes OnBeginDrag refuse any drag that still arrives after the removal was
        // asked for.
        m_removed = true;
        GetScene().Destroy(*this);
    }
}

void DragWeapon::OnBeginDrag(const engine::PointerEventData& event) {
    if (m_removed) return;
    // A drag more along the strip than out of it swipes the strip, as it would anywhere else on it.
    const engine::Vec2 motion = event.position - event.pressPosition;
    // Measured from the press point: a motion of (30, 10) swipes the strip, while (10, 30) and the
    // tie (20, 20) pull the weapon out. Without a strip above the icon, a sideways drag pulls the
    // weapon out too.
    if (std::fabs(motion.x) > std::fabs(motion.y)) {
        if (auto* strip = FindInParents<engine::ScrollStrip>(Owner().Parent())) {
            m_strip = strip;
            strip->OnBeginDrag(event);
            return;
        }
    }
    auto* canvas = FindInParents<engine::Canvas>(&Owner());
    // Neither reference is set on this path, so the rest of the drag moves nothing and places
    // nothing.
    if (canvas == nullptr) return;

    if (m_image) m_image->SetEnabled(true);

    auto& icon = GetScene().CreateObject(IconObjectName, &canvas->Owner());
    auto* ownRect = Owner().GetBehaviour<engine::RectTransform>();
    icon.AddBehaviour<engine::RectTransform>(ownRect ? ownRect->Size() : engine::Vec2{100.0f, 100.0f});
    // The picture is the icon's drawing of the weapon when it has one. It must not catch the pointer
    // itself, or the drop would land on it.
    if (const engine::ArtImage* artwork = IconArtwork()) {
        icon.AddBehaviour<engine::ArtImage>(artwork->ArtName(), false);
    } else {
        auto& picture = m_image ? icon.AddBehaviour<engine::Image>(m_image->GetColor(), m_image->ImagePath())
                                : icon.AddBehaviour<engine::Image>();
        picture.SetRaycastTarget(false);
    }
    m_DraggingIcon = &icon;

    // Only the starting plane: SetDraggedPosition may replace it at once with the surface under
    // the pointer.
    m_DraggingPlane = dragOnSurfaces && ownRect ? ownRect : &canvas->Rect();
    SetDraggedPosition(event);
}

// Looks at direct children only and takes the first that has a drawing.
const engine::ArtImage* DragWeapon::IconArtwork() const {
    for (const engine::SceneObject* child : Owner().Children()) {
        if (const auto* artwork = child->GetBehaviour<engine::ArtImage>()) return artwork;
    }
    return nullptr;
}

void DragWeapon::OnDrag(const engine::PointerEventData& event) {
    if (auto* strip = m_strip.Get()) {
        strip->OnDrag(event);
        return;
    }
    if (m_DraggingIcon) SetDraggedPosition(event);
}

void DragWeapon::SetDraggedPosition(const engine::PointerEventData& event) {
    if (!m_DraggingIcon) return;
    // The plane is kept between calls: over an object without a RectTransform the picture goes on
    // moving in the last plane found.
    if (dragOnSurfaces && event.objectUnderPointer != nullptr) {
        if (auto* surface = event.objectUnderPointer->GetBehaviour<engine::RectTransform>())
            m_DraggingPlane = surface;
    }
    if (!m_DraggingPlane) return;
    engine::Vec3 point;
    // When the pointer has no point on the plane, the picture stays where it was last put.
    if (!m_DraggingPlane->ScreenPointToWorldPoint(event.position, point)) return;
    m_DraggingIcon->SetPosition(point);
    m_DraggingIcon->SetRotation(m_DraggingPlane->Owner().Rotation());
}

void DragWeapon::OnEndDrag(const engine::PointerEventData& event) {
    if (auto* strip = m_strip.Get()) {
        // Cleared before the strip is told, so the next drag chooses its course afresh.
        m_strip.Reset();
        strip->OnEndDrag(event);
        return;
    }
    if (m_image) m_image->SetEnabled(false);
    if (!m_DraggingIcon) return;

    engine::SceneObject& picture = *m_DraggingIcon;
    // Dropped before the outcome is known: DraggingIcon() is already null while a refused picture
    // glides back.
    m_DraggingIcon.Reset();
    // On the screen-space interface the picture's position is its screen position.
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        GetScene().Destroy(picture);
        return;
    }
    const engine::Vec3 world = camera->ScreenToWorld(picture.Position().XY());
    // The side is fixed to Down here, not read from the template, so the own half is always that
    // side's.
    if (!CanDropWeaponAt(GetScene(), m_dropArea, ETeamSide::Down, world.XY())) {
        GiveBack(picture);
        return;
    }
    GetScene().Instantiate(m_weaponTemplate.recipe, {world.x, world.y, 0.0f}, 0.0f, nullptr);
    GetScene().Destroy(picture);
}

void DragWeapon::GiveBack(engine::SceneObject& picture) {
    // The picture may be destroyed by something else during the glide, so the callback holds a Ref
    // and checks it instead of keeping a bare pointer. The target is the icon's position at
    // release; the glide does not follow an icon that moves afterwards.
    engine::Ref<engine::SceneObject> gliding(&picture);
    engine::TweenManager::Current()
        .MoveTo(picture, Owner().Position(), GlideBackSeconds)
        .OnComplete([gliding] {
            if (gliding && !gliding->IsDestroyPending()) gliding->GetScene().Destroy(*gliding);
        });
}

}  // namespace game
