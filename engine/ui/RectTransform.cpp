#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// One count for every rectangle of the process: a change anywhere makes every canvas look again,
// which costs a walk, never a missed layout.
std::uint64_t g_layoutVersion = 1;
void LayoutChanged() { ++g_layoutVersion; }
}  // namespace

std::uint64_t RectTransform::LayoutVersion() { return g_layoutVersion; }

void RectTransform::SetSize(Vec2 size) {
    if (size == m_size) return;
    m_size = size;
    LayoutChanged();
}

void RectTransform::SetPivot(Vec2 pivot) {
    if (pivot == m_pivot) return;
    m_pivot = pivot;
    LayoutChanged();
}

void RectTransform::OnEnable() { LayoutChanged(); }

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    LayoutChanged();
    m_anchors = Anchors{anchorMin, anchorMax, anchoredPosition, sizeDelta};
    m_anchorsDirty = true;
    ApplyAnchorsIfNeeded();
}

RectTransform* RectTransform::ParentRect() const {
    for (SceneObject* at = Owner().Parent(); at != nullptr; at = at->Parent()) {
        if (auto* rect = at->GetBehaviour<RectTransform>()) return rect;
    }
    return nullptr;
}

void RectTransform::ApplyAnchorsIfNeeded(RectTransform* parent) {
    if (!m_anchors) return;
    if (parent == nullptr) return;
    const Vec2 parentSize = parent->Size();
    if (!m_anchorsDirty && parentSize == m_appliedParentSize) return;
    const Anchors& a = *m_anchors;
    // Worked out in the parent's own frame: its pivot at the origin, unscaled.
    const Vec2 parentMin{-parent->Pivot().x * parentSize.x, -parent->Pivot().y * parentSize.y};
    const Vec2 lo{parentMin.x + a.min.x * parentSize.x, parentMin.y + a.min.y * parentSize.y};
    const Vec2 hi{parentMin.x + a.max.x * parentSize.x, parentMin.y + a.max.y * parentSize.y};
    m_size = (hi - lo) + a.sizeDelta;
    const Vec2 reference{lo.x + (hi.x - lo.x) * m_pivot.x, lo.y + (hi.y - lo.y) * m_pivot.y};
    const Vec2 local = reference + a.position;
    // Local positions are relative to the parent object, whose origin is the parent's pivot when
    // the parent rectangle is the direct parent; for a farther ancestor, go through world space.
    SceneObject& own = Owner();
    if (own.Parent() == &parent->Owner()) {
        own.SetLocalPosition({local.x, local.y, own.LocalPosition().z});
    } else {
        const Vec3 world = parent->Owner().TransformPoint({local.x, local.y, 0.0f});
        own.SetPosition({world.x, world.y, own.Position().z});
    }
    m_appliedParentSize = parentSize;
    m_anchorsDirty = false;
}

ScreenRect RectTransform::Rect() const {
    const SceneObject& own = Owner();
    const Vec3 position = own.Position();
    const Vec3 scale = own.LossyScale();
    const float width = m_size.x * std::abs(scale.x);
    const float height = m_size.y * std::abs(scale.y);
    // Position is the pivot, so the corner lies back from it: at x 100 with pivot 0.5 and width
    // 160, left is 20.
    return {position.x - m_pivot.x * width, position.y - m_pivot.y * height, width, height};
}

bool RectTransform::ScreenPointToWorldPoint(Vec2 screenPoint, Vec3& worldPoint) const {
    const ScreenRect rect = Rect();
    if (!Owner().ActiveInHierarchy() || rect.width <= 0.0f || rect.height <= 0.0f) return false;
    worldPoint = {screenPoint.x, screenPoint.y, Owner().Position().z};
    return true;
}

}  // namespace engine
