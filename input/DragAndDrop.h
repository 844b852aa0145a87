#pragma once
// Lets an interface element be dragged: on each drag step the element moves toward the point under
// the pointer on its own rectangle's plane with a critically damped follow, so it lags slightly
// behind and comes to rest on the pointer. Ending a drag does nothing; an element still moving stops
// where the last drag step left it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

namespace game {

class DragAndDrop final : public engine::Behaviour,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
public:
    static constexpr float DEFAULT_DAMPING_SPEED = 0.05f;

    // Smoothing time of the follow, in seconds.
    float DampingSpeed() const { return m_dampingSpeed; }
    void SetDampingSpeed(float seconds) { m_dampingSpeed = seconds; }
    // Carried from one drag step to the next; starts at zero and is never reset.
    engine::Vec3 Velocity() const { return m_velocity; }

    void Awake() override;

    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

private:
    float m_dampingSpeed = DEFAULT_DAMPING_SPEED;
    // This object's own rectangle; empty when it has none, and then a drag moves nothing.
    engine::Ref<engine::RectTransform> m_draggingObjectRect;
    engine::Vec3 m_velocity;
};

}  // namespace game
