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

double Now() {
    const Time* time = Time::TryCurrent();
    return time != nullptr ? time->GameTime() : 0.0;
}
}  // namespace

float ScrollStrip::MoveBy(float dx) {
    SceneObject* content = m_content.Get();
    auto* window = Owner().GetBehaviour<RectTransform>();
    if (content == nullptr || window == nullptr) return 0.0f;
    const ScreenRect view = window->Rect();
    auto* row = content->GetBehaviour<RectTransform>();
    float applied = dx;
    if (row != nullptr) {
        const ScreenRect r = row->Rect();
        // Allowed left edges: from (view right - row width) up to view left.
        const float highest = view.x;
        const float lowest = std::min(view.x, view.x + view.width - r.width);
        const float left = std::clamp(r.x + dx, lowest, highest);
        applied = left - r.x;
    }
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
}

void ScrollStrip::GlideBy(float dx) {
    m_velocity = 0.0f;
    m_glideLeft = dx;
}

void ScrollStrip::Update() {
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
        return;
    }
    const float moved = MoveBy(m_velocity * dt);
    m_velocity = std::abs(moved) < std::abs(m_velocity * dt) * 0.5f
                     ? 0.0f
                     : m_velocity * std::pow(m_decelerationRate, dt);
    if (std::abs(m_velocity) < kRestingSpeed) m_velocity = 0.0f;
}

}  // namespace engine
