/*
 * Keeps the overlay object's active state equal to the app's paused state while this behaviour is
 * enabled.
 */
#include "battle/scene/PauseOverlay.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/AppLifecycle.h"

namespace game {

bool PauseOverlay::IsShown() const { return m_overlay && m_overlay->ActiveSelf(); }

void PauseOverlay::OnEnable() {
    m_pauseWatch = engine::AppLifecycle::Paused().Add([this](bool paused) { Show(paused); });
    // Covers a pause that had already begun before the subscription was made.
    Show(engine::AppLifecycle::IsPaused());
}

void PauseOverlay::OnDisable() { m_pauseWatch.Reset(); }

void PauseOverlay::Show(bool paused) {
    if (m_overlay) m_overlay->SetActive(paused);
}

}  // namespace game
