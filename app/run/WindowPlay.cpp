#include "app/run/WindowPlay.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/services/EngineServices.h"

namespace game {

namespace {

// The frame rate of a window whose display does not tell its own.
constexpr int kDefaultFrameRate = 60;

}  // namespace

WindowPlay::WindowPlay(engine::EngineServices& services, Events events, bool paced) {
    engine::RenderDevice& device = *services.Device();
    engine::FrameLoop& loop = services.Loop();
    // Without vsync nothing holds a window's loop back: it waits out each frame at the display's rate.
    if (paced) {
        const int rate = device.RefreshRate() > 0 ? device.RefreshRate() : kDefaultFrameRate;
        m_pacer.emplace(rate, device.HasVsync());
        if (m_pacer->Pacing())
            engine::Log::Info("No vsync: frames are held to " + std::to_string(rate) + " per second");
        m_pacing = loop.AddScopedHook(engine::FrameLoop::Phase::Render, [this] { m_pacer->EndFrame(); });
    }
    if (events == Events::Unread) return;
    m_input.emplace();
    if (events == Events::PlayerInput) services.Input().SetBackend(*m_input);
    m_closeCheck = loop.AddScopedHook(engine::FrameLoop::Phase::Input, [this, &loop, events] {
        if (events == Events::CloseOnly) {
            m_input->PollCloseOnly();
            if (m_input->ClosedWhileIgnoring()) loop.RequestQuit();
        } else if (m_input->QuitRequested()) {
            loop.RequestQuit();
        }
    });
}

}  // namespace game
