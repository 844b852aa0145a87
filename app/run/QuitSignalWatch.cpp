/*
 * Polls for a received quit signal in the frame loop's Input phase, requests the quit unless one
 * is already pending, and turns the signal into an exit code.
 */
#include "app/run/QuitSignalWatch.h"

#include <csignal>
#include <string>

#include "engine/platform/Log.h"

namespace game {

QuitSignalWatch::QuitSignalWatch(engine::FrameLoop& loop)
    : m_check(loop.AddScopedHook(engine::FrameLoop::Phase::Input, [&loop] {
          const int signal = engine::ScopedQuitSignals::Received();
          if (signal == 0 || loop.QuitRequested()) return;
          engine::Log::Info(std::string("Quitting on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
          loop.RequestQuit();
      })) {}

std::optional<int> QuitSignalWatch::ExitCode() const {
    const int signal = engine::ScopedQuitSignals::Received();
    if (signal == 0) return std::nullopt;
    // SIGINT, number 2, gives 130.
    return 128 + signal;
}

}  // namespace game
