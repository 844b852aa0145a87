#pragma once
// Draws a scene to a render device: the main camera's background, the world renderers, then the
// screen-space ones (see Renderer2D for the order). Attached to the loop it draws and presents
// every frame, and can write one frame to a PNG once game time reaches a moment.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

class Scene;
class FrameLoop;

class RenderSystem {
public:
    explicit RenderSystem(RenderDevice& device) : m_device(device) {}
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderDevice& Device() const { return m_device; }

    void RenderFrame(const Scene& scene);
    // Draws in the loop's render phase, for this system's lifetime (the loop must outlive it).
    void AttachTo(FrameLoop& loop);

    // Writes the first frame drawn at or after `atGameTime` seconds to `path`, then calls done with
    // whether it was written (a failure is logged).
    void ScheduleScreenshot(std::string path, double atGameTime, std::function<void(bool)> done = {});
    bool ScreenshotPending() const { return m_screenshot.has_value(); }

private:
    struct Screenshot {
        std::string path;
        double at;
        std::function<void(bool)> done;
    };
    void AfterFrame(double gameTime);

    RenderDevice& m_device;
    FrameLoop* m_loop = nullptr;
    std::uint64_t m_hook = 0;
    // Hooks left in the loop check this, so the loop may outlive this object (or die before it).
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
    std::optional<Screenshot> m_screenshot;
};

}  // namespace engine
