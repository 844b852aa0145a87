/*
 * Awake looks up the rectangle once, and each OnDrag then uses it to turn the pointer position
 * into a world target and takes one smoothing step toward it.
 */
#include "input/DragAndDrop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void DragAndDrop::Awake() { m_draggingObjectRect = Owner().GetBehaviour<engine::RectTransform>(); }

void DragAndDrop::OnBeginDrag(const engine::PointerEventData& /*event*/) {}

void DragAndDrop::OnDrag(const engine::PointerEventData& event) {
    const engine::RectTransform* rect = m_draggingObjectRect.Get();
    engine::Vec3 target;
    // A skipped step leaves both the position and m_velocity as they were.
    if (rect == nullptr || !rect->ScreenPointToWorldPoint(event.position, target)) return;
    const auto deltaTime = static_cast<float>(engine::Time::Current().DeltaTime());
    Owner().SetPosition(
        engine::SmoothDamp(Owner().Position(), target, m_velocity, m_dampingSpeed, deltaTime));
}

void DragAndDrop::OnEndDrag(const engine::PointerEventData& /*event*/) {}

}  // namespace game
