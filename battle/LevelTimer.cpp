/*
 * Counts the level time down and displays it. Construct loads the configured time, FixedUpdate
 * reduces it while the level is running and splits it into minutes and seconds, and LateUpdate
 * writes those to the label.
 */
#include "battle/LevelTimer.h"

#include <cmath>

#include "battle/GameWorld.h"
#include "battle/TimerText.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/ui/Label.h"

namespace game {

namespace {

// Whole seconds of a time, truncated toward zero.
int WholeSeconds(float seconds) { return static_cast<int>(seconds); }

}  // namespace

void LevelTimer::Inject(engine::di::Container& container) {
    Construct(container.Resolve<MirelModules::GameConfiguration::Config>(), container.Resolve<GameWorld>());
}

void LevelTimer::Construct(MirelModules::GameConfiguration::Config& config, GameWorld& gameWorld) {
    m_gameWorld = &gameWorld;
    m_timer = config.Settings().levelTime;
    ShowValue(m_timer);
}

void LevelTimer::SetTimer(int seconds) {
    m_levelTimerMinutes = seconds / 60;
    m_levelTimerSeconds = seconds % 60;
}

void LevelTimer::ShowValue(float seconds) {
    // The fraction goes first: 125.7 becomes 125, shown as 02:05.
    const double whole = WholeSeconds(seconds);
    m_levelTimerMinutes = static_cast<std::int32_t>(whole / 60.0);
    m_levelTimerSeconds = static_cast<std::int32_t>(std::fmod(whole, 60.0));
}

void LevelTimer::FixedUpdate() {
    if (m_gameWorld->LevelStatus() != GameWorld::ELevelStatus::LevelStarted) return;
    // Keeps OnTimesUp from being raised again once the time is used up.
    if (WholeSeconds(m_timer) < 1) return;

    m_timer -= static_cast<float>(engine::Time::Current().FixedDeltaTime());
    if (WholeSeconds(m_timer) <= 0) {
        // Zeroed before the event, so listeners read 0 from RemainingSeconds, not a leftover such
        // as 0.99.
        m_timer = 0.0f;
        if (OnTimesUp.ListenerCount() > 0) OnTimesUp.Invoke();
    }
    ShowValue(m_timer);
}

void LevelTimer::LateUpdate() {
    if (m_label) m_label->SetText(FormatMinutesSeconds(m_levelTimerMinutes, m_levelTimerSeconds));
}

}  // namespace game
