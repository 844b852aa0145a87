#pragma once
// The screen rectangle of an interface object. Interface objects live in canvas space: pixels, y
// down, the canvas's top-left corner at its object's origin. The object's position is the pivot of
// its rectangle; the rectangle is Size() scaled by the object's world scale.
//
// Anchors place a rectangle relative to its parent's (the nearest ancestor with a rectangle): the
// anchor corners are fractions of the parent's size from its top-left corner; AnchoredPosition is
// the pivot's offset from the anchor point, SizeDelta what is added to the anchored size. Anchors
// are applied when set and again whenever the parent's size changes; moving the object in between
// (a drag, a tween) is kept.
#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

struct ScreenRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // top
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const ScreenRect&) const = default;
};

class RectTransform : public Behaviour {
public:
    explicit RectTransform(Vec2 size = {100.0f, 100.0f}, Vec2 pivot = {0.5f, 0.5f})
        : m_size(size), m_pivot(pivot) {}

    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size);
    Vec2 Pivot() const { return m_pivot; }
    void SetPivot(Vec2 pivot);

    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta = {0.0f, 0.0f});
    // Anchored at one point of the parent (anchorMin == anchorMax), keeping Size().
    void SetAnchor(Vec2 anchor, Vec2 anchoredPosition) {
        SetAnchors(anchor, anchor, anchoredPosition, m_size);
    }
    bool HasAnchors() const { return m_anchors.has_value(); }

    // The rectangle on screen now.
    ScreenRect Rect() const;
    bool Contains(Vec2 screenPoint) const { return Rect().Contains(screenPoint); }
    // The point of canvas space under a screen point: interface canvases cover the screen, so this
    // is the point itself on the rectangle's plane (z of the object). False when the rectangle is
    // empty or on an inactive object.
    bool ScreenPointToWorldPoint(Vec2 screenPoint, Vec3& worldPoint) const;

    // Applies the anchors if they were changed or the parent's size has changed since.
    void ApplyAnchorsIfNeeded() { ApplyAnchorsIfNeeded(ParentRect()); }
    // The same with the nearest ancestor rectangle already known.
    void ApplyAnchorsIfNeeded(RectTransform* parent);
    // Changes whenever any rectangle's size, pivot or anchors are set, or a rectangle is enabled:
    // a canvas lays out again only after it changed (Canvas::Layout). Never 0.
    static std::uint64_t LayoutVersion();
    // The nearest ancestor rectangle, or nullptr.
    RectTransform* ParentRect() const;

protected:
    void OnEnable() override;

private:
    struct Anchors {
        Vec2 min, max, position, sizeDelta;
    };
    Vec2 m_size;
    Vec2 m_pivot;
    std::optional<Anchors> m_anchors;
    bool m_anchorsDirty = false;
    Vec2 m_appliedParentSize{-1.0f, -1.0f};
};

}  // namespace engine
