#pragma once
// A run without a window takes SIGINT and SIGTERM as its quit (a window gets them as its close
// event): the loop ends after the frame that saw the signal, through the ordinary quit path, and the
// exit status says which signal ended it.
#include <optional>

#include "engine/core/FrameLoop.h"
#include "engine/platform/QuitSignals.h"

namespace game {

class QuitSignalWatch {
public:
    explicit QuitSignalWatch(engine::FrameLoop& loop);
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

    // 128 + the signal once one ended the run.
    std::optional<int> ExitCode() const;

private:
    engine::ScopedQuitSignals m_signals;
    engine::FrameLoop::ScopedHook m_check;
};

}  // namespace game
