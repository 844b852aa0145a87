// Cost of resuming timed routines through the main-thread scheduler, against the plain alternative:
// a due-time check calling a std::function. Each iteration is one frame in which every routine
// (every callback) falls due once.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "engine/platform/Clock.h"

namespace {

// Both benchmarks advance a manual clock by one kFrame per iteration, so everything falls due
// again in each timed pass. The routine version installs its clock through ScopedClock, starts its
// routines before timing and then lets RunMainThreadWork resume them, while the plain version
// reads its clock directly and loops over a vector. Both bump one local counter and report
// iterations times the argument as items, which makes the per-item rates comparable.
constexpr double kFrame = 0.02;

engine::Routine Repeat(long& counter) {
    for (;;) {
        co_await engine::WaitSeconds(kFrame);
        ++counter;
    }
}

void BM_TimedRoutineResume(benchmark::State& state) {
    engine::ManualClock clock;
    engine::ScopedClock installed(clock);
    engine::RoutineRunner runner;
    long counter = 0;
    for (long i = 0; i < state.range(0); ++i) runner.Start(Repeat(counter));
    for (auto _ : state) {
        clock.Advance(kFrame);
        engine::async::RunMainThreadWork();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(static_cast<long>(state.iterations()) * state.range(0));
    // The routines loop forever and hold a reference to counter, which is destroyed before runner,
    // so they are stopped while it still exists.
    runner.StopAll();
    engine::async::DiscardMainThreadWork();
}
BENCHMARK(BM_TimedRoutineResume)->Arg(1)->Arg(100)->Arg(1000);

struct TimedCallback {
    double due;
    std::function<void()> callback;
};

void BM_PlainTimedCallback(benchmark::State& state) {
    engine::ManualClock clock;
    long counter = 0;
    std::vector<TimedCallback> callbacks;
    for (long i = 0; i < state.range(0); ++i) callbacks.push_back({kFrame, [&counter] { ++counter; }});
    for (auto _ : state) {
        clock.Advance(kFrame);
        const double now = clock.GameTime();
        for (auto& timed : callbacks) {
            // The small tolerance absorbs floating-point rounding in the summed clock time, which
            // could otherwise make a callback miss its frame.
            if (now + 1e-9 >= timed.due) {
                timed.due = now + kFrame;
                timed.callback();
            }
        }
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(static_cast<long>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PlainTimedCallback)->Arg(1)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
