#pragma once
// The app's pause and quit notifications. On desktop, losing window focus is a pause and regaining
// it a resume; closing the window (or the end of a headless run) is the quit.
#include "engine/platform/Notification.h"

namespace engine::AppLifecycle {

// Raised with true when the app is paused, false when it resumes. Raised only on a change.
Notification<bool>& Paused();
// Raised once when the app quits, before anything is torn down.
Notification<>& Quitting();

// Called by the platform backend (window focus, window close) and by tests.
void NotifyPaused(bool paused);
void NotifyQuitting();
bool IsPaused();
bool HasQuit();
// Back to running and not yet quit; listeners stay. For tests that play several app runs.
void ResetForTesting();

}  // namespace engine::AppLifecycle
