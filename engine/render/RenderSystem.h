#pragma once
// Draws a scene to a render device: the main camera's background, the world renderers, then the
// screen-space ones (see Renderer2D for the order). Attached to the loop it draws and presents
// every frame, and can write one frame to a PNG once game time reaches a moment.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Scene;

class RenderSystem {
public:
    explicit RenderSystem(RenderDevice& device) : m_device(device) {}
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderDevice& Device() const { return m_device; }

    void RenderFrame(const Scene& scene);
    // Draws in the loop's render phase until this system goes or attaches to another loop.
    void AttachTo(FrameLoop& loop);

    // Writes the first frame drawn at or after `atGameTime` seconds to `path`, then calls done with
    // whether it was written (a failure is logged).
    void ScheduleScreenshot(std::string path, double atGameTime, std::function<void(bool)> done = {});
    bool ScreenshotPending() const { return m_screenshot.has_value(); }
    // Attached, draws only a frame a screenshot is due at (a headless run nobody watches: drawing
    // every frame would cost far more than the run itself).
    void SetDrawOnlyForScreenshots(bool only) { m_drawOnlyForScreenshots = only; }

private:
    struct Screenshot {
        std::string path;
        double at;
        std::function<void(bool)> done;
    };
    void AfterFrame(double gameTime);

    RenderDevice& m_device;
    // Leaves the loop with this object; either may be destroyed first.
    FrameLoop::ScopedHook m_hook;
    std::optional<Screenshot> m_screenshot;
    bool m_drawOnlyForScreenshots = false;
};

}  // namespace engine
