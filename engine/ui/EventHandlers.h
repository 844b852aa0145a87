#pragma once
// Pointer events of the interface. Behaviours implement the handlers they need; the event system
// looks for them from the object under the pointer up through its ancestors.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class Camera;

struct PointerEventData {
    int fingerId = 0;
    Vec2 position;                              // screen pixels, y down
    Vec2 delta;                                 // movement since the last event of this press
    Vec2 pressPosition;                         // where the press began
    SceneObject* objectUnderPointer = nullptr;  // the topmost raycast target, or nullptr
    SceneObject* pressedObject = nullptr;       // the raycast target the press began on
    const Camera* pressEventCamera = nullptr;   // the main camera when the press began
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A press and release on the same handler, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
