#pragma once
// Waits for Task and Routine coroutines. Every one resumes its coroutine on the main thread, in a
// later pass of engine::async::RunMainThreadWork than the one it started in (never the same pass).
//
//   co_await engine::WaitSeconds(1.5);          // game time (engine::Clock().GameTime())
//   co_await engine::WaitMilliseconds(200);     // real time since start-up; <= 0 does not wait
//   co_await engine::NextFrame();
//   co_await engine::WaitUntil([&] { return done; });   // checked once per pass
//   co_await engine::SwitchToMainThread();      // from a worker thread; no-op on the main thread
//
// With GCC before 13, a lambda (or any aggregate) built inside a co_await expression is destroyed
// twice, so one that captures owning values (a shared_ptr, a string) frees them twice. No awaitable
// can prevent that: the compiler does it to the caller's closure before WaitUntil sees it. There,
// name the condition or the awaitable first, or capture by reference:
//   auto finished = engine::WaitUntil([request] { return request->IsDone(); });
//   co_await finished;
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/async/detail/Resumer.h"

namespace engine {

namespace async::detail {

enum class WaitKind { NextFrame, GameTime, RealTime, Condition };

// Registers a wait with the scheduler. `seconds` is relative to the clock's time now.
void ScheduleWait(WaitKind kind, double seconds, std::function<bool()> condition,
                  std::shared_ptr<Resumer> resumer);

class ScheduledWait : public ResumerLink {
public:
    ScheduledWait(WaitKind kind, double seconds, std::function<bool()> condition = {})
        : m_kind(kind), m_seconds(seconds), m_condition(std::move(condition)) {}

    bool await_ready() const;
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        ScheduleWait(m_kind, m_seconds, m_condition, Link(handle));
    }
    // Rethrows a failure of the wait (a condition that threw).
    void await_resume() const {
        if (auto resumer = Linked()) resumer->RethrowIfError();
    }

private:
    WaitKind m_kind;
    double m_seconds;
    std::function<bool()> m_condition;
};

class MainThreadSwitch : public ResumerLink {
public:
    bool await_ready() const;
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) {
        ResumeOnMainThread(Link(handle));
    }
    void await_resume() const noexcept {}
};

}  // namespace async::detail

// Resumes once `seconds` of game time have passed (the first pass at or after that time; a
// non-positive or NaN time waits for the next frame).
inline async::detail::ScheduledWait WaitSeconds(double seconds) {
    return {async::detail::WaitKind::GameTime, seconds};
}
// A delay in real time; zero or negative milliseconds continue at once.
inline async::detail::ScheduledWait WaitMilliseconds(int milliseconds) {
    return {async::detail::WaitKind::RealTime, milliseconds / 1000.0};
}
inline async::detail::ScheduledWait NextFrame() { return {async::detail::WaitKind::NextFrame, 0.0}; }
// Continues at once when the condition already holds; otherwise checks it once per pass on the
// main thread. A condition that throws ends the wait with that exception inside the coroutine.
inline async::detail::ScheduledWait WaitUntil(std::function<bool()> condition) {
    return {async::detail::WaitKind::Condition, 0.0, std::move(condition)};
}
inline async::detail::MainThreadSwitch SwitchToMainThread() { return {}; }

}  // namespace engine
