#pragma once
// --screenshot FILE --at SECONDS: the first frame drawn at that game time is written to FILE, and
// the run ends there unless a scripted player goes on to the end of its levels. A run that ended
// before it, or a write that failed, fails the run.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace engine {
class FrameLoop;
class RenderSystem;
}  // namespace engine

namespace game {

class ScreenshotShot {
public:
    // `written` runs once the file is written (a line saying what it shows).
    ScreenshotShot(engine::RenderSystem& renderer, engine::FrameLoop& loop, std::string path, double at,
                   bool runGoesOn, std::function<void()> written);
    ScreenshotShot(const ScreenshotShot&) = delete;
    ScreenshotShot& operator=(const ScreenshotShot&) = delete;

    // 1 when the file was not written (why, on the error stream: `replayed` names the replay's end),
    // else nullopt.
    std::optional<int> ExitCode(bool replayed, double gameTime, std::ostream& errors) const;

private:
    std::string m_path;
    std::optional<bool> m_written;
};

}  // namespace game
