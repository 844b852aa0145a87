#pragma once
// An arrow along the object's x axis, centred on the object: its length follows the object's x
// scale, its head and width stay as set (in world units), so a stretched arrow keeps a true head.
// Drawn with a dark outline.
#include "engine/render/Renderer2D.h"

namespace engine {

class ArrowRenderer : public Renderer2D {
public:
    ArrowRenderer(float width, float headLength, float headWidth)
        : m_width(width), m_headLength(headLength), m_headWidth(headWidth) {}

    Color OutlineColor() const { return m_outline; }
    void SetOutlineColor(Color colour) { m_outline = colour; }

    void Draw(const RenderContext& context) override;

private:
    float m_width;
    float m_headLength;
    float m_headWidth;
    Color m_outline{0.1f, 0.12f, 0.2f, 0.85f};
};

}  // namespace engine
