#pragma once
// SIGINT and SIGTERM as a request to quit: while a ScopedQuitSignals lives, either signal only
// notes itself, and the app's loop sees it at its next frame and takes the ordinary quit path
// (the quit notification, the last uploads, the store left complete) instead of dying mid-frame.
// A second signal while the first is still being handled ends the process as it would by default.
namespace engine {

class ScopedQuitSignals {
public:
    ScopedQuitSignals();
    // Puts the handlers that were there before back.
    ~ScopedQuitSignals();
    ScopedQuitSignals(const ScopedQuitSignals&) = delete;
    ScopedQuitSignals& operator=(const ScopedQuitSignals&) = delete;

    // The signal received since this was made (SIGINT or SIGTERM), or 0.
    static int Received();
};

}  // namespace engine
