/*
 * Runs a small state machine over per-frame pointer input, with one flag for being armed and one
 * for a stroke between press and release. Signals set the first flag; Update sets the second on a
 * press, feeds AddPoint while the button is held and calls FinishStroke on release. FinishStroke
 * either drops the stroke and stays armed, or disarms and publishes both paths. Injection has to
 * come before OnEnable, which uses the signal bus without a check.
 */
#include "input/DrawPath.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "modules/game_configuration/Config.h"

namespace game {

using MirelModules::GameConfiguration::Config;

void DrawPath::SetTrail(engine::SceneObject* trail) { m_trail = engine::Ref<engine::SceneObject>(trail); }

engine::LineRenderer* DrawPath::LineRenderer() const { return m_lineRenderer.Get(); }

void DrawPath::SetLineRenderer(engine::LineRenderer* lineRenderer) {
    m_lineRenderer = engine::Ref<engine::LineRenderer>(lineRenderer);
}

void DrawPath::Inject(engine::di::Container& container) {
    Construct(container.Resolve<engine::di::SignalBus>(), container.Resolve<Config>());
}

// Only the addresses are kept, so the bus and the config must outlive this object.
void DrawPath::Construct(engine::di::SignalBus& signalBus, Config& config) {
    m_signalBus = &signalBus;
    m_config = &config;
    m_wasTouched = false;
    m_isEnabled = false;
}

void DrawPath::OnEnable() {
    m_signalBus->Subscribe(this, &DrawPath::OnTroopFormationSelectedPopupSignal);
    m_signalBus->Subscribe(this, &DrawPath::OnLevelStartedSignal);
}

// Only the subscriptions end here; the armed flag and a stroke in progress keep their state.
void DrawPath::OnDisable() {
    m_signalBus->Unsubscribe(this, &DrawPath::OnTroopFormationSelectedPopupSignal);
    m_signalBus->Unsubscribe(this, &DrawPath::OnLevelStartedSignal);
}

void DrawPath::OnTroopFormationSelectedPopupSignal(const TroopFormationSelectedPopupSignal& /*signal*/) {
    m_isEnabled = true;
}

void DrawPath::OnLevelStartedSignal(const LevelStartedSignal& /*signal*/) {
    if (auto* line = m_lineRenderer.Get()) {
        // Scales the alpha the line has now, so 0.8 becomes 0.24, and leaves the colour itself
        // alone.
        engine::Color faded = line->GetColor();
        faded.a *= BATTLE_LINE_OPACITY;
        line->SetColor(faded);
    }
    if (m_config->Settings().botAiDrawPath) m_isEnabled = true;
}

void DrawPath::Update() {
    // Under a menu the match is paused: presses there are the menu's.
    if (!m_isEnabled || engine::Time::IsCurrentPaused()) return;
    // Without a camera there is no battlefield under the pointer to sample.
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    m_pos = camera->ScreenToWorld(engine::Input::PointerPosition()).XY();

    if (engine::Input::PrimaryPressedThisFrame()) {
        // The first point is taken in the next frame the button is still held.
        m_wasTouched = true;
        // The line still shows the former stroke until the first AddPoint sets its count to 1.
        m_pathPoints = {};
        return;
    }
    // A button already down when the tool was armed starts nothing, because its press was not seen
    // here.
    if (!m_wasTouched) return;
    if (engine::Input::PrimaryHeld()) {
        AddPoint();
    } else if (engine::Input::PrimaryReleasedThisFrame()) {
        FinishStroke();
    }
}

void DrawPath::AddPoint() {
    // Done before the distance test, so the trail follows the pointer even in frames whose sample
    // is dropped.
    if (auto* trail = m_trail.Get()) trail->SetPosition({m_pos.x, m_pos.y, trail->Position().z});
    // Measured from the last kept point, so slow movement adds up: with a delta of 0.5 and a point
    // kept at x = 0, a sample at 0.4 is dropped and one at 0.5 is kept.
    if (!m_pathPoints.empty() && engine::Vec2::Distance(m_pos, m_pathPoints.back()) < m_distanceDelta) return;
    m_pathPoints.push_back(m_pos);
    if (auto* line = m_lineRenderer.Get()) {
        const int count = static_cast<int>(m_pathPoints.size());
        // The count grows first so that index count - 1 exists.
        line->SetPositionCount(count);
        line->SetPosition(count - 1, {m_pos.x, m_pos.y, LINE_Z});
    }
}

namespace {

// Sums the segments, not the distance from start to end, so a closed loop counts in full. A single
// point gives 0.
float LengthAlong(const std::vector<engine::Vec2>& points) {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += engine::Vec2::Distance(points[i - 1], points[i]);
    return length;
}

}  // namespace

void DrawPath::FinishStroke() {
    m_wasTouched = false;
    if (m_pathPoints.empty() || LengthAlong(m_pathPoints) < m_minimumStrokeLength) {
        // Published, a tap would leave the army standing for the whole level.
        m_pathPoints.clear();
        if (auto* line = m_lineRenderer.Get()) line->SetPositionCount(0);
        EventOnTooShort().Invoke();
        return;
    }
    // Disarmed before the event is raised, so a listener that arms the tool again is not
    // overruled. Both paths are set by then too.
    m_isEnabled = false;
    SetPathPointsBlue(m_pathPoints);
    std::vector<engine::Vec2> red = m_pathPoints;
    std::reverse(red.begin(), red.end());
    SetPathPointsRed(std::move(red));
    EventOnClick().Invoke();
}

}  // namespace game
