#include "engine/async/Scheduler.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>

#include "engine/async/MainThread.h"
#include "engine/async/detail/SchedulerCore.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace engine::async {

namespace detail {

SchedulerCore& SchedulerCore::Instance() {
    // Never destroyed: waits still pending at exit must not run their frames' destructors against
    // a half-destroyed scheduler.
    static SchedulerCore* core = new SchedulerCore();
    return *core;
}

namespace {

// Due times are sums of frame steps; a rounding error must not cost a whole frame.
constexpr double kTimeTolerance = 1e-9;

double Now(WaitKind kind) {
    return kind == WaitKind::RealTime ? Clock().RealTimeSinceStartup() : Clock().GameTime();
}

// Decides whether a wait is due; a condition that throws wakes its coroutine with the failure.
bool IsDue(const PendingWait& wait, double gameTime, double realTime) {
    switch (wait.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return gameTime + kTimeTolerance >= wait.due;
        case WaitKind::RealTime:
            return realTime + kTimeTolerance >= wait.due;
        case WaitKind::Condition:
            try {
                return wait.condition();
            } catch (...) {
                wait.resumer->SetError(std::current_exception());
                return true;
            }
    }
    return true;
}

std::size_t RunPosted(SchedulerCore& core) {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(core.mutex);
        work.swap(core.posted);
    }
    for (auto& item : work) {
        try {
            item();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    return work.size();
}

std::vector<PendingWait> TakeWaits(SchedulerCore& core) {
    std::lock_guard lock(core.mutex);
    std::vector<PendingWait> waits = std::move(core.spareWaits);
    waits.swap(core.waits);
    return waits;
}

// `waits` were taken at the start of the pass: waits started during it belong to the next one.
std::size_t ResumeDueWaits(SchedulerCore& core, std::vector<PendingWait> waits) {
    const double gameTime = Clock().GameTime();
    const double realTime = Clock().RealTimeSinceStartup();
    std::size_t kept = 0;
    std::size_t resumed = 0;
    for (auto& wait : waits) {
        // Checked again right before resuming: an earlier resumption may have stopped this one.
        if (!wait.resumer->IsLive()) continue;
        if (!IsDue(wait, gameTime, realTime)) {
            if (&waits[kept] != &wait) waits[kept] = std::move(wait);
            ++kept;
            continue;
        }
        if (!wait.resumer->IsLive()) continue;
        try {
            wait.resumer->Resume();
        } catch (...) {
            // Task and Routine coroutines keep their own failures; only a foreign coroutine lands here.
            Log::Exception(std::current_exception());
        }
        ++resumed;
    }
    // Released outside the lock: dropping a Resumer may destroy the task frame it owns.
    waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(kept), waits.end());

    std::lock_guard lock(core.mutex);
    // Older waits stay ahead of the ones started during this pass.
    waits.insert(waits.end(), std::make_move_iterator(core.waits.begin()),
                 std::make_move_iterator(core.waits.end()));
    core.waits.swap(waits);
    waits.clear();  // only moved-from entries are left
    core.spareWaits = std::move(waits);
    return resumed;
}

}  // namespace

void ScheduleWait(WaitKind kind, double seconds, std::function<bool()> condition,
                  std::shared_ptr<Resumer> resumer) {
    PendingWait wait{kind, 0.0, std::move(condition), std::move(resumer)};
    // A negative or NaN time waits like zero: until the next pass.
    if (kind == WaitKind::GameTime || kind == WaitKind::RealTime)
        wait.due = Now(kind) + (seconds > 0.0 ? seconds : 0.0);
    auto& core = SchedulerCore::Instance();
    std::lock_guard lock(core.mutex);
    core.waits.push_back(std::move(wait));
}

bool ScheduledWait::await_ready() const {
    switch (m_kind) {
        case WaitKind::RealTime:
            return m_seconds <= 0.0;
        case WaitKind::Condition:
            return m_condition();
        default:
            return false;
    }
}

bool MainThreadSwitch::await_ready() const { return MainThread::IsCurrent(); }

}  // namespace detail

std::size_t RunMainThreadWork() {
    auto& core = detail::SchedulerCore::Instance();
    auto waits = detail::TakeWaits(core);
    std::size_t ran = detail::RunPosted(core);
    ran += detail::ResumeDueWaits(core, std::move(waits));
    return ran;
}

std::size_t PendingWaitCount() {
    auto& core = detail::SchedulerCore::Instance();
    std::lock_guard lock(core.mutex);
    return core.waits.size();
}

void DiscardMainThreadWork() {
    auto& core = detail::SchedulerCore::Instance();
    // Destroying a task frame can release more work (its own waiters); repeat until nothing is left.
    for (;;) {
        std::vector<std::function<void()>> posted;
        std::vector<detail::PendingWait> waits;
        {
            std::lock_guard lock(core.mutex);
            posted.swap(core.posted);
            waits.swap(core.waits);
        }
        if (posted.empty() && waits.empty()) return;
    }
}

namespace {

void RequireInstalled(ManualClock& clock) {
    if (&Clock() != static_cast<IClock*>(&clock)) {
        throw std::logic_error(
            "The manual clock must be installed (engine::SetClock) before running frames on it.");
    }
}

}  // namespace

void RunFor(ManualClock& clock, double seconds, double frameStep) {
    if (!(frameStep > 0.0)) throw std::invalid_argument("The frame step must be positive.");
    RequireInstalled(clock);
    double remaining = seconds;
    while (remaining > detail::kTimeTolerance) {
        const double step = std::min(frameStep, remaining);
        clock.Advance(step);
        remaining -= step;
        RunMainThreadWork();
    }
}

bool RunUntil(ManualClock& clock, const std::function<bool()>& done, double maxSeconds, double frameStep) {
    if (!(frameStep > 0.0)) throw std::invalid_argument("The frame step must be positive.");
    RequireInstalled(clock);
    double elapsed = 0.0;
    while (!done()) {
        if (elapsed + detail::kTimeTolerance >= maxSeconds) return false;
        clock.Advance(frameStep);
        elapsed += frameStep;
        RunMainThreadWork();
    }
    return true;
}

}  // namespace engine::async
