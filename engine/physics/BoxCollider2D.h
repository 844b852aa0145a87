#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of the given full size, scaled with the object.
class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1.0f, 1.0f}) : m_size(size) {}
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size) {
        m_size = size;
        MarkDirty();
    }

protected:
    void BuildShape(ShapeSink& sink, const ShapePlacement& placement, Vec2 offset) const override;

private:
    Vec2 m_size;
};

}  // namespace engine
