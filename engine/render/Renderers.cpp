/*
 * Turns shapes and lines given in world units into device calls in pixels. Both Draw methods read
 * the owner's transform, build points in world space and pass them through RenderContext, which
 * applies the camera's projection, draw offset and scale. Colours are converted to bytes last.
 * Shapes pick the cheapest device call that fits, and only rotated or rounded ones become
 * polygons.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

namespace {

// Clamping comes before the cast, so a colour above 1 saturates at 255 instead of wrapping. A
// value of 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Outline of a rectangle with rounded corners (radius in the rectangle's own units), centred on 0.
std::vector<Vec2> RoundedOutline(Vec2 half, float radius) {
    constexpr int kCornerSegments = 6;
    // A radius above the shorter half side would push the corner centres past each other and fold
    // the outline.
    radius = std::min({radius, half.x, half.y});
    const Vec2 corners[] = {{half.x - radius, half.y - radius},
                            {-half.x + radius, half.y - radius},
                            {-half.x + radius, -half.y + radius},
                            {half.x - radius, -half.y + radius}};
    std::vector<Vec2> outline;
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            // Corner c sweeps the quarter turn that starts at c x 90 degrees: c = 1, i = 3 gives
            // 1.5 quarter turns, or 135 degrees. The corners are listed counter-clockwise to
            // match, so the end of one arc joins the start of the next by a straight side.
            const float angle = (static_cast<float>(c) + static_cast<float>(i) / kCornerSegments) *
                                std::numbers::pi_v<float> * 0.5f;
            outline.push_back(corners[c] + Vec2{std::cos(angle), std::sin(angle)} * radius);
        }
    }
    return outline;
}

}  // namespace

Rgba8 ToRgba8(Color colour) {
    return {Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a)};
}

// Needs a camera, as does ToPixels: neither checks for nullptr, so a screen-space renderer drawn
// without a camera must not call them.
ScreenPoint RenderContext::ToScreen(Vec3 world) const {
    const Vec2 p = camera->WorldToScreen(world);
    const Vec2 shake = camera->DrawOffset();
    return {p.x + shake.x, p.y + shake.y};
}

float RenderContext::ToPixels(float worldLength) const { return worldLength * camera->PixelsPerUnit(); }

void ShapeRenderer::Draw(const RenderContext& context) {
    const SceneObject& object = Owner();
    const Vec3 scale = object.LossyScale();
    // The absolute value keeps the extents positive when a negative scale mirrors the object.
    const Vec2 half{std::abs(m_size.x * scale.x) * 0.5f, std::abs(m_size.y * scale.y) * 0.5f};
    const Vec3 centre = object.Position();
    const Rgba8 colour = ToRgba8(GetColor());
    if (m_shape == Shape::Circle) {
        // The longer side sets the radius, so a 2 x 1 size at scale 1 draws a circle of radius 1,
        // not an ellipse.
        context.device.FillCircle(context.ToScreen(centre), context.ToPixels(std::max(half.x, half.y)),
                                  colour);
        return;
    }
    if (m_shape == Shape::Image && !m_imagePath.empty()) {
        const ScreenPoint topLeft = context.ToScreen({centre.x - half.x, centre.y + half.y, 0.0f});
        context.device.DrawImage(m_imagePath, topLeft, context.ToPixels(half.x * 2.0f),
                                 context.ToPixels(half.y * 2.0f), colour);
        return;
    }
    const float angle = object.Rotation() * kDegToRad;
    // The sine is near zero at both 0 and 180 degrees, where the rectangle covers the same area.
    // Rounded rectangles are kept out because a plain fill would lose their corners.
    if (m_shape != Shape::RoundedRectangle && std::abs(std::sin(angle)) < 1e-4f) {
        // Upright (or upside down): a plain rectangle fill, far cheaper than two triangles.
        const ScreenPoint topLeft = context.ToScreen({centre.x - half.x, centre.y + half.y, 0.0f});
        context.device.FillRect(topLeft, context.ToPixels(half.x * 2.0f), context.ToPixels(half.y * 2.0f),
                                colour);
        return;
    }
    const std::vector<Vec2> outline =
        m_shape == Shape::RoundedRectangle
            ? RoundedOutline(half, std::min(half.x, half.y) * 0.35f)
            : std::vector<Vec2>{{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    std::vector<ScreenPoint> points;
    points.reserve(outline.size());
    for (const Vec2 corner : outline) {
        // Each corner is rotated about the centre before projection: at 90 degrees the corner (2,
        // 1) lands at (-1, 2) from it.
        points.push_back(context.ToScreen(
            {centre.x + corner.x * c - corner.y * s, centre.y + corner.x * s + corner.y * c, 0.0f}));
    }
    context.device.FillPolygon(points, colour);
}

void LineRenderer::SetPositionCount(int count) {
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    // Added points repeat the last one, so a growing line gets no stray segment to the origin
    // until they are set. The value is copied because resize may move the storage it came from.
    const Vec3 fill = m_positions.empty() ? Vec3{} : m_positions.back();
    m_positions.resize(wanted, fill);
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) throw std::out_of_range("Line point index out of range");
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= PositionCount()) throw std::out_of_range("Line point index out of range");
    m_positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::Draw(const RenderContext& context) {
    if (m_positions.size() < 2) return;
    std::vector<ScreenPoint> points;
    points.reserve(m_positions.size());
    for (const Vec3& p : m_positions)
        points.push_back(context.ToScreen(m_useWorldSpace ? p : Owner().TransformPoint(p)));
    // The width is converted from world units only; the owner's scale moves local points but does
    // not thicken the line.
    context.device.DrawPolyline(points, context.ToPixels(m_width), ToRgba8(GetColor()));
}

}  // namespace engine
