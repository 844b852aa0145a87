#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <utility>

#include "engine/async/Scheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WebRequest.h"

namespace engine {

FrameLoop::FrameLoop(Scene& scene, Time& time) : m_scene(scene), m_time(time) {}

FrameLoop::HookId FrameLoop::AddHook(Phase phase, std::function<void()> hook) {
    HookId id = m_nextHookId++;
    m_hooks.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

bool FrameLoop::RemoveHook(HookId id) {
    auto it = std::find_if(m_hooks.begin(), m_hooks.end(),
                           [id](const Hook& hook) { return hook.id == id && !hook.removed; });
    if (it == m_hooks.end()) return false;
    // Erasing while RunHooks walks the list would shift the hooks after it and skip one.
    if (m_runningHooks > 0) {
        it->removed = true;
    } else {
        m_hooks.erase(it);
    }
    return true;
}

FrameLoop::ScopedHook FrameLoop::AddScopedHook(Phase phase, std::function<void()> hook) {
    return ScopedHook(m_liveness.Watch(this), AddHook(phase, std::move(hook)));
}

void FrameLoop::RunHooks(Phase phase) {
    // By index, on a copy of each callable: a hook may add hooks (the vector may grow; they run in
    // this pass) or remove them (they are only marked until the walk ends).
    ++m_runningHooks;
    for (std::size_t i = 0; i < m_hooks.size(); ++i) {
        if (m_hooks[i].phase != phase || m_hooks[i].removed) continue;
        // Since the copy is what runs, state a hook holds by value starts afresh each time;
        // lasting state must be captured by reference or pointer.
        auto run = m_hooks[i].run;
        try {
            run();
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    // A hook may run a frame itself and so nest walks; only the outermost may erase, as an inner
    // sweep would shift the entries under the outer index.
    if (--m_runningHooks == 0) std::erase_if(m_hooks, [](const Hook& hook) { return hook.removed; });
}

FrameLoop::ScopedHook::ScopedHook(ScopedHook&& other) noexcept
    : m_loop(std::exchange(other.m_loop, {})), m_id(std::exchange(other.m_id, 0)) {}

FrameLoop::ScopedHook& FrameLoop::ScopedHook::operator=(ScopedHook&& other) noexcept {
    if (this != &other) {
        // The hook held so far leaves its loop first; overwriting the id would leave it registered
        // with no handle to remove it.
        Reset();
        m_loop = std::exchange(other.m_loop, {});
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void FrameLoop::ScopedHook::Reset() {
    if (FrameLoop* loop = m_loop.Get(); loop && m_id != 0) loop->RemoveHook(m_id);
    m_loop.Reset();
    m_id = 0;
}

bool FrameLoop::ScopedHook::IsAttached() const {
    const FrameLoop* loop = m_loop.Get();
    if (!loop || m_id == 0) return false;
    const auto& hooks = loop->m_hooks;
    return std::any_of(hooks.begin(), hooks.end(),
                       [this](const Hook& hook) { return hook.id == m_id && !hook.removed; });
}

void FrameLoop::RunFrame() { RunFrame(m_time.NextFrameDelta()); }

void FrameLoop::RunFrame(double delta) {
    m_frameDelta = delta;
    const int steps = m_time.BeginFrame(delta);
    m_scene.RunPendingStarts();
    for (int step = 0; step < steps; ++step) {
        m_time.BeginFixedStep();
        m_scene.FixedUpdate();
        RunHooks(Phase::PhysicsStep);
        RunHooks(Phase::ContactDelivery);
        m_time.EndFixedStep();
    }
    RunHooks(Phase::Input);
    WebRequests::Poll();  // handlers catch and log their own failures
    m_scene.RunPendingStarts();
    RunHooks(Phase::Update);
    m_scene.Update();
    m_scene.RunDelayedCalls(m_time.GameTime());
    async::RunMainThreadWork();
    m_scene.LateUpdate();
    m_scene.EndOfFrame();
    RunHooks(Phase::Render);
    RunHooks(Phase::FrameEnd);
    // The frame's preferences are committed together: a kill loses at most this frame's.
    Preferences().CommitFrame();
    Log::FlushWhenDue();
}

void FrameLoop::RunFrames(int count) {
    for (int i = 0; i < count && !m_quitRequested; ++i) RunFrame();
}

namespace {

// How far a frame moved the loop on: its game time, or while the clock is paused (and game time
// stands still) the frame's own delta, so that a run bounded in seconds ends during a pause too.
double Progress(const Time& time, double gameTimeBefore, double delta) {
    return time.IsPaused() ? std::max(delta, 0.0) : time.GameTime() - gameTimeBefore;
}

}  // namespace

void FrameLoop::RunFor(double seconds) {
    constexpr double kSlack = 1e-9;
    double elapsed = 0.0;
    while (!m_quitRequested && elapsed < seconds - kSlack) {
        double delta = m_time.NextFrameDelta();
        if (m_time.GetMode() == Time::Mode::Virtual) delta = std::min(delta, seconds - elapsed);
        const double before = m_time.GameTime();
        RunFrame(delta);
        elapsed += Progress(m_time, before, delta);
    }
}

bool FrameLoop::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double elapsed = 0.0;
    while (!m_quitRequested) {
        if (done()) return true;
        if (elapsed >= maxSeconds - 1e-9) return false;
        const double delta = m_time.NextFrameDelta();
        const double before = m_time.GameTime();
        RunFrame(delta);
        elapsed += Progress(m_time, before, delta);
    }
    return done();
}

void FrameLoop::Run() {
    while (Step()) {
    }
}

bool FrameLoop::Step() {
    if (m_quitRequested) return false;
    const std::optional<double> delta = m_deltaSource ? m_deltaSource() : m_time.NextFrameDelta();
    if (!delta) return false;
    RunFrame(*delta);
    return true;
}

}  // namespace engine
