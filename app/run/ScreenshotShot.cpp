/*
 * Asks the renderer for one screenshot at a given game time and turns what came of it into the
 * run's exit code. The constructor's callback records the result in m_written, and ExitCode reads
 * it once the run has ended.
 */
#include "app/run/ScreenshotShot.h"

#include <ostream>

#include "engine/core/FrameLoop.h"
#include "engine/platform/TextForm.h"
#include "engine/render/RenderSystem.h"

namespace game {

ScreenshotShot::ScreenshotShot(engine::RenderSystem& renderer, engine::FrameLoop& loop, std::string path,
                               double at, bool runGoesOn, std::function<void()> written)
    : m_path(std::move(path)) {
    // The callback holds `this` and `loop`, so both must still be alive when it runs.
    renderer.ScheduleScreenshot(m_path, at, [this, &loop, runGoesOn, written = std::move(written)](bool ok) {
        m_written = ok;
        if (ok && written) written();
        if (!runGoesOn) loop.RequestQuit();
    });
}

std::optional<int> ScreenshotShot::ExitCode(bool replayed, double gameTime, std::ostream& errors) const {
    // Empty means the callback never ran, a different failure from a refused write, which leaves
    // false.
    if (!m_written) {
        if (replayed) {
            errors << "siegepath: the replay ends at " << engine::TextForm::Of(gameTime)
                   << " s of game time, before the screenshot's time; " << m_path << " was not written\n";
        } else {
            errors << "siegepath: the run ended before the screenshot's time; " << m_path
                   << " was not written\n";
        }
        return 1;
    }
    // A refused write has been logged with its path and reason.
    if (!*m_written) return 1;
    return std::nullopt;
}

}  // namespace game
