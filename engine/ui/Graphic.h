#pragma once
// Base of the interface's visible elements. A graphic draws into its object's rectangle and, when
// it is a raycast target, catches the pointer (see EventSystem).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class RenderDevice;
struct ScreenRect;

class Graphic : public Behaviour {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color colour) { m_color = colour; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    virtual void Draw(RenderDevice& device, const ScreenRect& rect) = 0;

protected:
    explicit Graphic(bool raycastTarget = true) : m_raycastTarget(raycastTarget) {}

private:
    Color m_color = Color::White();
    bool m_raycastTarget;
};

}  // namespace engine
