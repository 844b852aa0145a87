/*
 * Keeps one process-wide state: a bit set of pause causes, a quit flag and the two listener lists.
 * Notify calls update the state first and then raise, so a listener that asks IsPaused or HasQuit
 * sees the new answer.
 */
#include "engine/platform/AppLifecycle.h"

namespace engine::AppLifecycle {

namespace {

struct State {
    Notification<bool> paused;
    Notification<> quitting;
    unsigned pausedBy = 0;
    bool hasQuit = false;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

Notification<bool>& Paused() { return Current().paused; }
Notification<>& Quitting() { return Current().quitting; }

void NotifyPaused(bool paused) { NotifyPausedBy(PauseCause::Focus, paused); }

void NotifyPausedBy(PauseCause cause, bool paused) {
    auto& state = Current();
    const bool wasPaused = state.pausedBy != 0;
    const auto bit = static_cast<unsigned>(cause);
    // Focus is 1 and ScreenTurned 2: with both held the set is 3, and ending Focus leaves 2, still
    // paused, so nothing is raised.
    state.pausedBy = paused ? state.pausedBy | bit : state.pausedBy & ~bit;
    // Focus events repeat (a window may report focus lost twice); listeners see changes only.
    const bool isPaused = state.pausedBy != 0;
    if (isPaused != wasPaused) state.paused.Raise(isPaused);
}

void NotifyQuitting() {
    auto& state = Current();
    if (state.hasQuit) return;
    // Set before raising, so a listener that calls NotifyQuitting again returns at once.
    state.hasQuit = true;
    state.quitting.Raise();
}

bool IsPaused() { return Current().pausedBy != 0; }
bool HasQuit() { return Current().hasQuit; }

void ResetForTesting() {
    auto& state = Current();
    state.pausedBy = 0;
    state.hasQuit = false;
}

}  // namespace engine::AppLifecycle
