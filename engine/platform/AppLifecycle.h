#pragma once
// The app's pause and quit notifications. On desktop, losing window focus is a pause and regaining
// it a resume; closing the window (or the end of a headless run) is the quit. In a browser a hidden
// page is a lost focus, a phone held sideways a pause of its own, and leaving the page the quit.
#include "engine/platform/Notification.h"

namespace engine::AppLifecycle {

// Raised with true when the app is paused, false when it resumes. Raised only on a change.
Notification<bool>& Paused();
// Raised once when the app quits, before anything is torn down.
Notification<>& Quitting();

// Why the app is paused. It is paused while any cause holds and resumes when the last one ends,
// so a window that regains its focus stays paused while, say, its phone is still held sideways.
enum class PauseCause : unsigned { Focus = 1u << 0, ScreenTurned = 1u << 1 };

// Called by the platform backend (window focus, window close) and by tests. NotifyPaused is the
// window's focus (Focus).
void NotifyPaused(bool paused);
void NotifyPausedBy(PauseCause cause, bool paused);
void NotifyQuitting();
bool IsPaused();
bool HasQuit();
// Back to running and not yet quit; listeners stay. For tests that play several app runs.
void ResetForTesting();

}  // namespace engine::AppLifecycle
