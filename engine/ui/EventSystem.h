#pragma once
// Turns the frame's pointer input into interface events: press, release, click, drag begin / drag /
// drag end, sent to the handlers found from the topmost raycast target under the pointer up through
// its ancestors. A drag starts once the pointer has moved DragThreshold() pixels from the press;
// after that the press is no longer a click. Runs in the loop's input phase, after input is read.
#include <cstdint>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Behaviour;

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The live event system made last (nullptr when none).
    static EventSystem* Current();

    float DragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

    // Reads engine::Input and sends the events of this frame.
    void Process();
    // Processes in the loop's input phase until this system goes or attaches to another loop (attach
    // it after the input system, and before the render system). At the end of every frame, drawn or
    // not, it also lays out every enabled canvas: what the game and the next touches meet is then the
    // same whether a frame is drawn (a window) or not (a headless run).
    void AttachTo(FrameLoop& loop);

    // The topmost raycast target under a screen point, over every enabled canvas; nullptr if none.
    static SceneObject* RaycastTarget(Vec2 screenPoint);
    // Whether the primary pointer is over an interface element.
    bool IsPointerOverInterface() const;
    // Whether the touch with this finger id is over an interface element (false when no such touch).
    bool IsPointerOverInterface(int fingerId) const;

private:
    template <typename Handler>
    static Handler* FindHandler(SceneObject* from, Behaviour** owner);

    float m_dragThreshold = 10.0f;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_clickEligible = false;
    PointerEventData m_event;
    Ref<SceneObject> m_pressedObject;
    Ref<Behaviour> m_clickTarget;
    Ref<Behaviour> m_dragTarget;
    // The handlers of the two targets: used only while their Ref holds.
    IPointerClickHandler* m_clickHandler = nullptr;
    IBeginDragHandler* m_beginDragHandler = nullptr;
    IDragHandler* m_dragHandler = nullptr;
    IEndDragHandler* m_endDragHandler = nullptr;
    Vec2 m_lastPosition;
    // Leaves the loop with this object; either may be destroyed first.
    FrameLoop::ScopedHook m_hook;
    FrameLoop::ScopedHook m_layoutHook;
};

// Shortcut on the current event system (false without one).
bool IsPointerOverInterface();
bool IsPointerOverInterface(int fingerId);

}  // namespace engine
