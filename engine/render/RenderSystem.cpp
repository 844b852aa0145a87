/*
 * Draws a scene to the device in one pass: clear, sort the enabled renderers, draw them back to
 * front. Once attached, a loop hook runs that pass, presents it, then lets AfterFrame save a due
 * screenshot, so the steps must stay in this order. ScheduleScreenshot only stores a request,
 * replacing one still pending; the hook serves it on a later frame.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer2D.h"

namespace engine {

RenderSystem::~RenderSystem() = default;

void RenderSystem::RenderFrame(const Scene& scene) {
    const Camera* camera = Camera::Main();
    m_device.Clear(ToRgba8(camera != nullptr ? camera->BackgroundColor() : Color::Black()));
    // The enabled renderers as the scene lists them (in no order); creation breaks the ties.
    std::vector<Renderer2D*> renderers = scene.Enabled<Renderer2D>();
    // Space is compared before layer, so a world renderer in layer 5 still draws before a
    // screen-space one in layer 0.
    std::sort(renderers.begin(), renderers.end(), [](const Renderer2D* a, const Renderer2D* b) {
        if (a->IsScreenSpace() != b->IsScreenSpace()) return !a->IsScreenSpace();
        if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
        if (a->OrderInLayer() != b->OrderInLayer()) return a->OrderInLayer() < b->OrderInLayer();
        return a->CreationIndex() < b->CreationIndex();
    });
    const RenderContext context{m_device, camera};
    for (Renderer2D* renderer : renderers) {
        if (!renderer->IsScreenSpace() && camera == nullptr) continue;
        // One renderer's exception is logged and the loop carries on, so the others still reach
        // the frame.
        try {
            renderer->Draw(context);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

void RenderSystem::AttachTo(FrameLoop& loop) {
    m_hook = loop.AddScopedHook(FrameLoop::Phase::Render, [this, &loop] {
        // This test must use the same tolerance as AfterFrame, or a frame could be drawn without
        // being saved.
        if (m_drawOnlyForScreenshots &&
            !(m_screenshot && loop.GetTime().GameTime() + 1e-9 >= m_screenshot->at))
            return;
        RenderFrame(loop.GetScene());
        m_device.Present();
        AfterFrame(loop.GetTime().GameTime());
    });
}

void RenderSystem::ScheduleScreenshot(std::string path, double atGameTime, std::function<void(bool)> done) {
    m_screenshot = Screenshot{std::move(path), atGameTime, std::move(done)};
}

void RenderSystem::AfterFrame(double gameTime) {
    if (!m_screenshot || gameTime + 1e-9 < m_screenshot->at) return;
    // The request is moved out and cleared before the callback runs, so `done` can schedule
    // another screenshot without losing it.
    Screenshot shot = std::move(*m_screenshot);
    m_screenshot.reset();
    bool written = true;
    try {
        m_device.SavePng(shot.path);
    } catch (const std::exception& error) {
        Log::Error(error.what());
        written = false;
    }
    if (shot.done) shot.done(written);
}

}  // namespace engine
