/*
 * Keeps one pause and quit state for the whole process and notifies listeners when it changes.
 */
#include "engine/platform/AppLifecycle.h"

namespace engine::AppLifecycle {

namespace {

struct State {
    Notification<bool> paused;
    Notification<> quitting;
    bool isPaused = false;
    bool hasQuit = false;
};

State& Current() {
    // Built on the first call, so listeners can be added even during static initialisation.
    static State state;
    return state;
}

}  // namespace

Notification<bool>& Paused() { return Current().paused; }
Notification<>& Quitting() { return Current().quitting; }

void NotifyPaused(bool paused) {
    auto& state = Current();
    // Focus events repeat (a window may report focus lost twice); listeners see changes only.
    if (state.isPaused == paused) return;
    // Stored before raising, so a listener calling IsPaused sees the new value.
    state.isPaused = paused;
    state.paused.Raise(paused);
}

void NotifyQuitting() {
    auto& state = Current();
    if (state.hasQuit) return;
    state.hasQuit = true;
    state.quitting.Raise();
}

bool IsPaused() { return Current().isPaused; }
bool HasQuit() { return Current().hasQuit; }

void ResetForTesting() {
    auto& state = Current();
    // Cleared directly, so no listener hears of a resume.
    state.isPaused = false;
    state.hasQuit = false;
}

}  // namespace engine::AppLifecycle
