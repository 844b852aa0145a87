/*
 * Draws an arrow as filled polygons, a four-cornered shaft and a three-cornered head, worked out
 * in world units and converted to screen points last. The whole shape is painted twice, first
 * enlarged in the outline colour and then at its true size, so the outline shows as a rim.
 */
#include "engine/render/ArrowRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

void ArrowRenderer::Draw(const RenderContext& context) {
    const SceneObject& object = Owner();
    // The sign of the x scale is dropped, so a mirrored object's arrow still points along its
    // rotation.
    const float length = std::abs(object.LossyScale().x);
    if (length <= 0.0f) return;
    const float angle = object.Rotation() * kDegToRad;
    const Vec2 along{std::cos(angle), std::sin(angle)};
    const Vec2 across{-along.y, along.x};
    const Vec3 centre = object.Position();
    const Vec2 tail = centre.XY() - along * (length * 0.5f);
    // The head takes at most 60% of the arrow, so some shaft remains: with a head length of 0.5
    // and a length of 0.5, the head becomes 0.3.
    const float head = std::min(m_headLength, length * 0.6f);
    const Vec2 neck = tail + along * (length - head);
    const Vec2 tip = tail + along * length;
    const auto screen = [&](Vec2 p) { return context.ToScreen({p.x, p.y, 0.0f}); };
    const auto drawArrow = [&](float grow, Rgba8 colour) {
        const float halfWidth = m_width * 0.5f + grow;
        const float halfHead = m_headWidth * 0.5f + grow * 1.6f;
        const Vec2 back = tail - along * grow;
        context.device.FillPolygon({screen(back + across * halfWidth), screen(neck + across * halfWidth),
                                    screen(neck - across * halfWidth), screen(back - across * halfWidth)},
                                   colour);
        context.device.FillPolygon({screen(neck + across * halfHead), screen(tip + along * grow * 1.6f),
                                    screen(neck - across * halfHead)},
                                   colour);
    };
    drawArrow(0.05f, ToRgba8(m_outline));
    drawArrow(0.0f, ToRgba8(GetColor()));
}

}  // namespace engine
