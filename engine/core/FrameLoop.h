#pragma once
// The frame loop. One frame, in this order:
//   1. Start for behaviours enabled since the last frame
//   2. fixed steps, each: FixedUpdate, then the PhysicsStep hooks, then the ContactDelivery hooks
//   3. Input hooks, then web requests advance (WebRequests::Poll): completion handlers run here, so
//      behaviours and routines waiting on a request see its answer in the same frame
//   4. Start for behaviours enabled during the fixed steps, then the Update hooks (engine systems
//      such as tweens, so behaviours read this frame's values), then the behaviours' Update
//   5. delayed calls that are due, then engine::async::RunMainThreadWork() (routines, task
//      continuations, posted work)
//   6. LateUpdate
//   7. end of frame: destroyed objects are swept, a requested scene load is carried out
//   8. Render hooks
//   9. FrameEnd hooks: the frame is over (a recorder writes it, a run counts it); then the frame's
//      preferences are committed together (IPreferencesStore::CommitFrame)
// Step() is one frame of the next time step (a delta source's, else the clock's): a blocking loop
// (Run) calls it until it answers false, a browser's animation callback calls it once a callback.
// Physics, input and rendering register hooks, so the core depends on none of them. Hooks of one
// phase run in the order they were added. A hook may add or remove hooks (itself included) while
// it runs: a removed hook does not run again, one added to the running phase runs in this pass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/Liveness.h"

namespace engine {

class Scene;
class Time;

class FrameLoop {
public:
    enum class Phase { PhysicsStep, ContactDelivery, Input, Render, Update, FrameEnd };
    // The time step of the next frame, or nullopt when there is no next frame (a replay played out).
    using DeltaSource = std::function<std::optional<double>()>;
    using HookId = std::uint64_t;

    // Owns one hook: removes it when destroyed or reset. Safe in either order of destruction: once
    // the loop is gone the handle does nothing. Move-only.
    class ScopedHook {
    public:
        ScopedHook() = default;
        ScopedHook(ScopedHook&& other) noexcept;
        ScopedHook& operator=(ScopedHook&& other) noexcept;
        ScopedHook(const ScopedHook&) = delete;
        ScopedHook& operator=(const ScopedHook&) = delete;
        ~ScopedHook() { Reset(); }

        // Removes the hook now (if the loop still exists); the handle becomes empty.
        void Reset();
        // Whether the hook is still in a living loop.
        bool IsAttached() const;

    private:
        friend class FrameLoop;
        ScopedHook(LiveRef<FrameLoop> loop, HookId id) : m_loop(loop), m_id(id) {}
        LiveRef<FrameLoop> m_loop;
        HookId m_id = 0;
    };

    FrameLoop(Scene& scene, Time& time);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    Scene& GetScene() const { return m_scene; }
    Time& GetTime() const { return m_time; }

    HookId AddHook(Phase phase, std::function<void()> hook);
    // Returns whether the hook was there (false for an unknown or already removed id).
    bool RemoveHook(HookId id);
    // AddHook whose hook leaves the loop with the returned handle.
    [[nodiscard]] ScopedHook AddScopedHook(Phase phase, std::function<void()> hook);

    // One frame of the delta the clock gives (wall: measured; virtual: its frame step).
    void RunFrame();
    // One frame of exactly `delta` seconds (virtual time).
    void RunFrame(double delta);
    void RunFrames(int count);
    // Runs frames until `seconds` of game time have passed (the last frame may be shorter); frames
    // run while the clock is paused count with their own delta, so a pause cannot stall the run.
    void RunFor(double seconds);
    // Runs frames until done() holds (checked before each frame) or maxSeconds have passed, counted
    // as RunFor counts them; returns whether it holds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 600.0);
    // Runs frames until Step answers false (the app's blocking main loop).
    void Run();

    // One frame of the delta source's next step (the clock's when there is no source); false, with
    // nothing run, once a quit is requested or the source has no step left.
    bool Step();
    // Replaces where Step takes its time steps from (empty: the clock). RunFrames, RunFor and
    // RunUntil always take the clock's.
    void SetDeltaSource(DeltaSource source) { m_deltaSource = std::move(source); }
    // The time step this frame was asked to run, before the clock capped it or a pause stopped it
    // (what a recording keeps, so its replay asks for the same).
    double FrameDelta() const { return m_frameDelta; }

    // The loop stops after the current frame; RunFrames/RunFor/RunUntil/Run stop early too.
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    void ClearQuit() { m_quitRequested = false; }

private:
    struct Hook {
        HookId id;
        Phase phase;
        std::function<void()> run;
        bool removed = false;
    };
    void RunHooks(Phase phase);

    Scene& m_scene;
    Time& m_time;
    std::vector<Hook> m_hooks;
    DeltaSource m_deltaSource;
    double m_frameDelta = 0.0;
    HookId m_nextHookId = 1;
    int m_runningHooks = 0;  // > 0 while hooks run: removal only marks, the sweep follows
    bool m_quitRequested = false;
    // Scoped handles watch this to know whether the loop still exists.
    Liveness m_liveness;
};

}  // namespace engine
