#pragma once
// A horizontal scroll strip: its object's rectangle is the window, Content() the row that slides
// sideways under the pointer. The row keeps moving after a fling and slows down; it never leaves a
// gap at either end (a row narrower than the window stays at its left edge). What lies outside the
// window is neither drawn nor hit.
//
// With a snap step, a swipe ends with the row at rest on a whole number of steps from its left end
// (the nearest to where its fling would have stopped), so that an item stands squarely in a cell.
// Edge markers, when given, are shown while more of the row lies beyond that edge of the window.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollStrip : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    SceneObject* Content() const { return m_content.Get(); }
    // The row: a child with a RectTransform whose pivot is at its left edge is simplest.
    void SetContent(SceneObject* content) { m_content = content; }
    // Fraction of the speed kept after one second of gliding.
    float DecelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float rate) { m_decelerationRate = rate; }
    float Velocity() const { return m_velocity; }
    bool IsDragging() const { return m_dragging; }
    // Moves the row by dx pixels over a short glide (stopping at the ends); a drag cancels it.
    void GlideBy(float dx);
    bool IsGliding() const { return m_glideLeft != 0.0f; }
    static constexpr float GlideSpeed = 900.0f;  // pixels per second

    float SnapStep() const { return m_snapStep; }
    // Pixels; 0 lets the row stop anywhere.
    void SetSnapStep(float pixels) { m_snapStep = pixels; }
    // True in the frame a snapping glide brings the row to rest.
    bool SettledThisFrame() const { return m_settledThisFrame; }
    // Shown while the row goes on past the window's left or right edge; either may be null.
    void SetEdgeMarkers(SceneObject* left, SceneObject* right);
    bool MoreBeyondLeft() const;
    bool MoreBeyondRight() const;

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void Update() override;
    void LateUpdate() override;

private:
    // The row's left edge from the window's, and the least it may be (the row's far end in view).
    struct Offsets {
        float offset = 0.0f;
        float lowest = 0.0f;
    };
    std::optional<Offsets> RowOffsets() const;
    // Moves the row by dx pixels, stopping at the ends; returns the distance moved.
    float MoveBy(float dx);
    void Snap();
    void ShowEdgeMarkers();

    Ref<SceneObject> m_content;
    float m_decelerationRate = 0.135f;
    float m_velocity = 0.0f;  // pixels per second
    bool m_dragging = false;
    float m_glideLeft = 0.0f;
    double m_lastDragTime = 0.0;
    float m_snapStep = 0.0f;
    bool m_snapping = false;
    bool m_settledThisFrame = false;
    Ref<SceneObject> m_leftMarker;
    Ref<SceneObject> m_rightMarker;
};

}  // namespace engine
