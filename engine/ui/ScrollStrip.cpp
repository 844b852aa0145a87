#include "engine/ui/ScrollStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Below this speed (pixels per second) a gliding row stops.
constexpr float kRestingSpeed = 1.0f;
// Half a pixel of row beyond an edge is rounding, not more to see.
constexpr float kEdgeSlack = 0.5f;

double Now() {
    const Time* time = Time::TryCurrent();
    return time != nullptr ? time->GameTime() : 0.0;
}
}  // namespace

std::optional<ScrollStrip::Offsets> ScrollStrip::RowOffsets() const {
    const SceneObject* content = m_content.Get();
    const auto* window = Owner().GetBehaviour<RectTransform>();
    const auto* row = content != nullptr ? content->GetBehaviour<RectTransform>() : nullptr;
    if (window == nullptr || row == nullptr) return std::nullopt;
    const ScreenRect view = window->Rect();
    const ScreenRect r = row->Rect();
    // Allowed left edges: from (view right - row width) up to view left.
    return Offsets{r.x - view.x, std::min(0.0f, view.width - r.width)};
}

float ScrollStrip::MoveBy(float dx) {
    SceneObject* content = m_content.Get();
    if (content == nullptr || Owner().GetBehaviour<RectTransform>() == nullptr) return 0.0f;
    float applied = dx;
    if (const auto row = RowOffsets())
        applied = std::clamp(row->offset + dx, row->lowest, 0.0f) - row->offset;
    Vec3 position = content->Position();
    position.x += applied;
    content->SetPosition(position);
    return applied;
}

void ScrollStrip::OnBeginDrag(const PointerEventData& /*event*/) {
    m_dragging = true;
    m_velocity = 0.0f;
    m_lastDragTime = Now();
}

void ScrollStrip::OnDrag(const PointerEventData& event) {
    const float moved = MoveBy(event.delta.x);
    const double now = Now();
    const double elapsed = now - m_lastDragTime;
    m_lastDragTime = now;
    if (elapsed > 1e-6) m_velocity = static_cast<float>(moved / elapsed);
}

void ScrollStrip::OnEndDrag(const PointerEventData& /*event*/) {
    m_dragging = false;
    // A pointer that stopped before it let go does not fling the row.
    if (Now() - m_lastDragTime > 0.1) m_velocity = 0.0f;
    if (m_snapStep > 0.0f) Snap();
}

void ScrollStrip::Snap() {
    const auto row = RowOffsets();
    if (!row) return;
    // A free glide at v slowing by the rate each second covers v / -ln(rate) in all.
    float projected = row->offset;
    if (m_decelerationRate > 0.0f && m_decelerationRate < 1.0f)
        projected += m_velocity / -std::log(m_decelerationRate);
    // The row's far end is a resting place too, whole step or not.
    float target = std::clamp(std::round(projected / m_snapStep) * m_snapStep, row->lowest, 0.0f);
    if (std::abs(projected - row->lowest) < std::abs(projected - target)) target = row->lowest;
    GlideBy(target - row->offset);
    m_snapping = m_glideLeft != 0.0f;
}

void ScrollStrip::GlideBy(float dx) {
    m_velocity = 0.0f;
    m_glideLeft = dx;
    m_snapping = false;
}

void ScrollStrip::SetEdgeMarkers(SceneObject* left, SceneObject* right) {
    m_leftMarker = left;
    m_rightMarker = right;
    ShowEdgeMarkers();
}

bool ScrollStrip::MoreBeyondLeft() const {
    const auto row = RowOffsets();
    return row && row->offset < -kEdgeSlack;
}

bool ScrollStrip::MoreBeyondRight() const {
    const auto row = RowOffsets();
    return row && row->offset > row->lowest + kEdgeSlack;
}

void ScrollStrip::ShowEdgeMarkers() {
    if (SceneObject* left = m_leftMarker.Get()) left->SetActive(MoreBeyondLeft());
    if (SceneObject* right = m_rightMarker.Get()) right->SetActive(MoreBeyondRight());
}

void ScrollStrip::LateUpdate() { ShowEdgeMarkers(); }

void ScrollStrip::Update() {
    m_settledThisFrame = false;
    if (m_dragging) m_glideLeft = 0.0f;
    if (m_dragging || (m_velocity == 0.0f && m_glideLeft == 0.0f)) return;
    const Time* time = Time::TryCurrent();
    const float dt = time != nullptr ? static_cast<float>(time->DeltaTime()) : 0.0f;
    if (dt <= 0.0f) return;
    if (m_glideLeft != 0.0f) {
        const float step = std::clamp(m_glideLeft, -GlideSpeed * dt, GlideSpeed * dt);
        const float moved = MoveBy(step);
        // At an end of the row the rest of the glide has nowhere to go.
        m_glideLeft = std::abs(moved) < std::abs(step) * 0.5f ? 0.0f : m_glideLeft - step;
        if (m_glideLeft == 0.0f && m_snapping) {
            m_snapping = false;
            m_settledThisFrame = true;
        }
        return;
    }
    const float moved = MoveBy(m_velocity * dt);
    m_velocity = std::abs(moved) < std::abs(m_velocity * dt) * 0.5f
                     ? 0.0f
                     : m_velocity * std::pow(m_decelerationRate, dt);
    if (std::abs(m_velocity) < kRestingSpeed) m_velocity = 0.0f;
}

}  // namespace engine
