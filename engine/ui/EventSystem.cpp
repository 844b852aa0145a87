/*
 * Tracks one press of the primary finger from start to finish. Process opens it by raycasting once
 * and storing the click and drag targets found there, carries it across frames, and on release
 * sends the closing events and clears what it stored. Targets are kept as Refs beside raw handler
 * pointers, so a stored pointer is used only after its Ref has tested true. The raycast uses no
 * press state, so the pointer-over-interface queries share it.
 */
#include "engine/ui/EventSystem.h"

#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Handlers run game code: a failure is logged and the event system goes on.
template <typename Call>
void Send(Call&& call) {
    // Catching here lets Process reach its cleanup after a handler throws. Only exceptions derived
    // from std::exception stop here; others propagate out of Process.
    try {
        call();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

}  // namespace

EventSystem::EventSystem() { LiveInstances<EventSystem>::MakeCurrent(*this); }

EventSystem::~EventSystem() { LiveInstances<EventSystem>::Remove(*this); }

EventSystem* EventSystem::Current() { return LiveInstances<EventSystem>::Current(); }

SceneObject* EventSystem::RaycastTarget(Vec2 screenPoint) {
    const std::vector<Canvas*> canvases = Canvas::AllByOrder();
    // AllByOrder gives the lowest order first, so walking it backwards meets the front canvas
    // first, and the first canvas with a hit ends the search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        SceneObject* topmost = nullptr;
        (*it)->ForEachGraphic([&](Graphic& graphic, const ScreenRect& rect, const ScreenRect* clip) {
            if (!graphic.RaycastTarget() || !rect.Contains(screenPoint)) return;
            if (clip != nullptr && !clip->Contains(screenPoint)) return;
            topmost = &graphic.Owner();  // later in draw order lies on top
        });
        if (topmost != nullptr) return topmost;
    }
    return nullptr;
}

template <typename Handler>
Handler* EventSystem::FindHandler(SceneObject* from, Behaviour** owner) {
    // A null start skips the loop, so a press over nothing needs no special case: the result and
    // the owner are both null.
    for (SceneObject* at = from; at != nullptr; at = at->Parent()) {
        if (auto* handler = at->GetEnabledBehaviour<Handler>(owner)) return handler;
    }
    *owner = nullptr;
    return nullptr;
}

void EventSystem::Process() {
    const InputState& input = Input::Current();
    const Vec2 position = input.PointerPosition();
    m_event.fingerId = InputState::kPrimaryFinger;
    m_event.position = position;
    m_event.delta = position - m_lastPosition;
    // Updated even with no press open, so the next delta covers one call's movement only.
    m_lastPosition = position;

    if (input.PrimaryPressedThisFrame() && !m_pressed) {
        m_pressed = true;
        m_dragging = false;
        m_clickEligible = true;
        SceneObject* hit = RaycastTarget(position);
        m_pressedObject = hit;
        m_event.pressPosition = position;
        m_event.delta = {};
        m_event.pressedObject = hit;
        m_event.objectUnderPointer = hit;
        m_event.pressEventCamera = Camera::Main();
        m_event.dragging = false;
        Behaviour* owner = nullptr;
        m_clickHandler = FindHandler<IPointerClickHandler>(hit, &owner);
        m_clickTarget = owner;
        // A drag handler anywhere up the chain wins over a nearer behaviour that only handles the
        // beginning. If both searches fail, owner is null and this press can never become a drag.
        if (FindHandler<IDragHandler>(hit, &owner) == nullptr) FindHandler<IBeginDragHandler>(hit, &owner);
        m_dragTarget = owner;
        // The drag's handlers are looked up once, on the behaviour the press found.
        m_beginDragHandler = dynamic_cast<IBeginDragHandler*>(owner);
        m_dragHandler = dynamic_cast<IDragHandler*>(owner);
        m_endDragHandler = dynamic_cast<IEndDragHandler*>(owner);
        if (auto* down = FindHandler<IPointerDownHandler>(hit, &owner))
            Send([&] { down->OnPointerDown(m_event); });
    }
    if (!m_pressed) return;

    // Cast again because the pointer or the interface may have moved since the press; the click
    // test below relies on it.
    m_event.objectUnderPointer = RaycastTarget(position);
    m_event.pressedObject = m_pressedObject.Get();
    // A press that is no longer held also counts as released, so it closes even if the release
    // frame was not seen.
    const bool released = input.PrimaryReleasedThisFrame() || !input.PrimaryHeld();

    bool began = false;
    // Straight-line distance from the press: with the default threshold of 10, a move of (6, 8)
    // has length 10 and starts the drag. Without a drag target, the press stays eligible for a
    // click however far it moves.
    if (!m_dragging && m_dragTarget && (position - m_event.pressPosition).Length() >= m_dragThreshold) {
        m_dragging = true;
        began = true;
        m_clickEligible = false;
        m_event.dragging = true;
        if (m_beginDragHandler != nullptr) Send([&] { m_beginDragHandler->OnBeginDrag(m_event); });
    }
    // The move that starts a drag is also its first drag step.
    if (m_dragging && (began || m_event.delta.SquaredLength() > 0.0f) && m_dragTarget &&
        m_dragHandler != nullptr) {
        // The delta is this frame's movement alone: steps of 4 and then 7 pixels start the drag on
        // the second, which reports 7, not 11.
        Send([&] { m_dragHandler->OnDrag(m_event); });
    }
    if (!released) return;
    m_pressed = false;
    Behaviour* owner = nullptr;
    // Searched from the pressed object, so the release is delivered even when the pointer has left
    // it.
    if (auto* up = FindHandler<IPointerUpHandler>(m_pressedObject.Get(), &owner))
        Send([&] { up->OnPointerUp(m_event); });
    if (m_dragging) {
        if (m_dragTarget && m_endDragHandler != nullptr) Send([&] { m_endDragHandler->OnEndDrag(m_event); });
    } else if (m_clickEligible && m_clickTarget) {
        // A click needs the release over the same handler the press began on.
        FindHandler<IPointerClickHandler>(m_event.objectUnderPointer, &owner);
        // Comparing owners rather than objects lets a press on one child and a release on another
        // still click their shared ancestor.
        if (owner == m_clickTarget.Get()) Send([&] { m_clickHandler->OnPointerClick(m_event); });
    }
    m_dragging = false;
    m_event.dragging = false;
    m_pressedObject.Reset();
    m_clickTarget.Reset();
    m_dragTarget.Reset();
    m_clickHandler = nullptr;
    m_beginDragHandler = nullptr;
    m_dragHandler = nullptr;
    m_endDragHandler = nullptr;
}

void EventSystem::AttachTo(FrameLoop& loop) {
    m_hook = loop.AddScopedHook(FrameLoop::Phase::Input, [this] { Process(); });
    m_layoutHook = loop.AddScopedHook(FrameLoop::Phase::Render, [] {
        for (Canvas* canvas : Canvas::AllByOrder()) canvas->Layout();
    });
}

bool EventSystem::IsPointerOverInterface() const {
    return RaycastTarget(Input::Current().PointerPosition()) != nullptr;
}

bool EventSystem::IsPointerOverInterface(int fingerId) const {
    const Touch* touch = Input::Current().FindTouch(fingerId);
    return touch != nullptr && RaycastTarget(touch->position) != nullptr;
}

bool IsPointerOverInterface() {
    return EventSystem::Current() != nullptr && EventSystem::Current()->IsPointerOverInterface();
}

bool IsPointerOverInterface(int fingerId) {
    return EventSystem::Current() != nullptr && EventSystem::Current()->IsPointerOverInterface(fingerId);
}

}  // namespace engine
