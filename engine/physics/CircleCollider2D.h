#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; the radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : m_radius(radius) {}
    float Radius() const { return m_radius; }
    void SetRadius(float radius) {
        m_radius = radius;
        MarkDirty();
    }

protected:
    void BuildShape(ShapeSink& sink, const ShapePlacement& placement, Vec2 offset) const override;

private:
    float m_radius;
};

}  // namespace engine
