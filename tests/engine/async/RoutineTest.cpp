/*
 * Checks the life of coroutines owned by a RoutineRunner: how they start, wait, end, fail or are
 * stopped. Start runs a routine up to its first wait, and the scheduler or a completed task
 * resumes it later. Stopping destroys a waiting routine's frame at once, while a routine that
 * stops itself runs on to its next wait. LiveCounter locals show when a frame is destroyed, and
 * the resumed counters show whether code after the wait ran.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Routine.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/platform/Log.h"

namespace engine::testing {
namespace {

using RoutineTest = AsyncTest;

// Each tick is followed by a wait, the last one too, so the routine outlives its last tick by one
// interval.
Routine Ticker(std::vector<double>& ticks, int count, double interval) {
    for (int i = 0; i < count; ++i) {
        ticks.push_back(Clock().GameTime());
        co_await WaitSeconds(interval);
    }
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtStartAndEndsWhenItsBodyEnds) {
    RoutineRunner runner;
    std::vector<double> ticks;
    RoutineHandle handle = runner.Start(Ticker(ticks, 3, 0.5));
    EXPECT_EQ(ticks, std::vector<double>{0.0});
    EXPECT_TRUE(runner.IsRunning(handle));
    EXPECT_EQ(runner.Count(), 1u);

    // Ticks fall at 0, 0.5 and 1.0, and the last wait ends at 1.5. At 1.2 the routine is still
    // running; at 1.7 it is gone.
    RunFor(1.2, 0.1);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[1], 0.5, 1e-9);
    EXPECT_NEAR(ticks[2], 1.0, 1e-9);
    EXPECT_EQ(runner.Count(), 1u) << "still in its last wait";

    RunFor(0.5, 0.1);
    EXPECT_EQ(runner.Count(), 0u);
    EXPECT_FALSE(runner.IsRunning(handle));
    EXPECT_FALSE(runner.Stop(handle));

    std::vector<double> none;
    EXPECT_FALSE(runner.IsRunning(runner.Start(Ticker(none, 0, 1.0)))) << "finished at once";
    EXPECT_EQ(runner.Count(), 0u);
}

enum class WaitKindUnderTest { Seconds, Milliseconds, NextFrame, Until, CompletionSource };

// Takes one wait of the chosen kind, with a counter held across it. source matters for
// CompletionSource alone; the copy shares its state with the caller's, so completing that one
// wakes this wait.
Routine WaitOnce(WaitKindUnderTest kind, TaskCompletionSource source, int& live, int& resumed) {
    LiveCounter counter(live);
    switch (kind) {
        case WaitKindUnderTest::Seconds:
            co_await WaitSeconds(0.1);
            break;
        case WaitKindUnderTest::Milliseconds:
            co_await WaitMilliseconds(100);
            break;
        case WaitKindUnderTest::NextFrame:
            co_await NextFrame();
            break;
        case WaitKindUnderTest::Until: {
            const double start = Clock().GameTime();
            co_await WaitUntil([start] { return Clock().GameTime() > start + 0.05; });
            break;
        }
        case WaitKindUnderTest::CompletionSource:
            co_await source.task();
            break;
    }
    ++resumed;
}

TEST_F(RoutineTest, StoppedRoutinesAreDestroyedAtOnceAndNeverResumed) {
    const std::vector<WaitKindUnderTest> kinds = {WaitKindUnderTest::Seconds, WaitKindUnderTest::Milliseconds,
                                                  WaitKindUnderTest::NextFrame, WaitKindUnderTest::Until,
                                                  WaitKindUnderTest::CompletionSource};
    for (const auto kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        for (const std::string how : {"Stop", "StopAll", "runner destroyed"}) {
            SCOPED_TRACE(how);
            int live = 0, resumed = 0;
            TaskCompletionSource source;
            {
                auto runner = std::make_unique<RoutineRunner>();
                RoutineHandle handle = runner->Start(WaitOnce(kind, source, live, resumed));
                // A second routine on the same runner shows that stopping by handle leaves the
                // other alone.
                RoutineHandle other = runner->Start(WaitOnce(kind, source, live, resumed));
                EXPECT_EQ(live, 2);
                if (how == "Stop") {
                    EXPECT_TRUE(runner->Stop(handle));
                    EXPECT_FALSE(runner->Stop(handle));
                    EXPECT_TRUE(runner->IsRunning(other));
                    EXPECT_EQ(live, 1);
                    EXPECT_TRUE(runner->Stop(other));
                } else if (how == "StopAll") {
                    runner->StopAll();
                    EXPECT_EQ(runner->Count(), 0u);
                } else {
                    runner.reset();
                }
                EXPECT_EQ(live, 0) << "locals destroyed when stopped";
                // Gives a leftover waiter the chance to wake: the source completes, and 0.3 s is
                // longer than the game-time waits in WaitOnce.
                source.SetCompleted();
                RunFor(0.3);
            }
            EXPECT_EQ(resumed, 0);
        }
    }
}

TEST_F(RoutineTest, StoppedWhileACompletionFromAWorkerIsQueued) {
    RoutineRunner runner;
    int live = 0, resumed = 0;
    TaskCompletionSource source;
    RoutineHandle handle = runner.Start(WaitOnce(WaitKindUnderTest::CompletionSource, source, live, resumed));
    std::thread worker([&] { source.SetCompleted(); });
    worker.join();  // the resumption now sits in the main-thread queue
    // The routine is destroyed while its resumption is queued, so the pass below has to drop that
    // entry instead of resuming a dead frame.
    runner.Stop(handle);
    EXPECT_EQ(live, 0);
    async::RunMainThreadWork();
    EXPECT_EQ(resumed, 0);
}

// After StopAll the routine is still executing, so its frame cannot be destroyed yet; the body
// goes on until the next co_await, where it ends.
Routine StopsRunnerThenWaits(RoutineRunner& runner, std::vector<std::string>& trace, int& live) {
    LiveCounter counter(live);
    trace.push_back("before stop");
    co_await NextFrame();
    runner.StopAll();
    trace.push_back("after stop, until the next wait");
    co_await NextFrame();
    trace.push_back("never");
}

TEST_F(RoutineTest, RoutineStoppingItsOwnRunnerEndsAtItsNextWait) {
    auto runner = std::make_unique<RoutineRunner>();
    std::vector<std::string> trace;
    int live = 0;
    runner->Start(StopsRunnerThenWaits(*runner, trace, live));
    // This single pass resumes the routine, lets it stop its runner and destroys it at the second
    // NextFrame, so live is already zero.
    async::RunMainThreadWork();
    EXPECT_EQ(trace, (std::vector<std::string>{"before stop", "after stop, until the next wait"}));
    EXPECT_EQ(live, 0);
    EXPECT_EQ(runner->Count(), 0u);
    RunFor(0.1);
    EXPECT_EQ(trace.size(), 2u);
}

Routine DestroysRunnerThenWaits(std::unique_ptr<RoutineRunner>& runner, int& live, int& resumed) {
    LiveCounter counter(live);
    // Lets Start return first; a reset before this wait would destroy the runner inside its own
    // Start call.
    co_await NextFrame();
    runner.reset();  // the owner goes away from inside its own routine
    co_await NextFrame();
    ++resumed;
}

TEST_F(RoutineTest, RoutineDestroyingItsRunnerIsCleanedUp) {
    auto runner = std::make_unique<RoutineRunner>();
    int live = 0, resumed = 0;
    runner->Start(DestroysRunnerThenWaits(runner, live, resumed));
    RunFor(0.1);
    EXPECT_EQ(runner, nullptr);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(resumed, 0);
}

// victim is a reference because its handle is assigned after this routine has started; it is read
// once the wait is over.
Routine StopsOther(RoutineRunner& runner, RoutineHandle& victim) {
    co_await WaitSeconds(0.1);
    runner.Stop(victim);
}

TEST_F(RoutineTest, RoutineStoppedByAnotherDueInTheSamePassDoesNotResume) {
    RoutineRunner runner;
    RoutineHandle victim;
    int live = 0, resumed = 0;
    TaskCompletionSource unused;
    runner.Start(StopsOther(runner, victim));
    victim = runner.Start(WaitOnce(WaitKindUnderTest::Seconds, unused, live, resumed));
    Frame(0.2);  // both are due in this pass; the first one stops the second
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(runner.Count(), 0u);
}

Routine StopsOtherWhenDone(Task<> task, RoutineRunner& runner, RoutineHandle& victim) {
    co_await task;
    runner.Stop(victim);
}

TEST_F(RoutineTest, RoutineStoppedByAnotherWaiterOfTheSameTaskDoesNotResume) {
    RoutineRunner runner;
    RoutineHandle victim;
    int live = 0, resumed = 0;
    TaskCompletionSource source;
    runner.Start(StopsOtherWhenDone(source.task(), runner, victim));
    // Waiters resume in the order they began to wait, so this one must start second.
    victim = runner.Start(WaitOnce(WaitKindUnderTest::CompletionSource, source, live, resumed));
    source.SetCompleted();  // resumes the first waiter, which stops the second before its turn
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(runner.Count(), 0u);
}

Routine FailsAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

// The right side of += is evaluated first, so sum is read after the wait and not before it.
Routine AddsResult(Task<int> task, int& sum) { sum += co_await task; }

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    RoutineRunner runner;
    std::vector<double> ticks;
    runner.Start(FailsAfterAFrame());
    runner.Start(Ticker(ticks, 10, 0.02));
    RunFor(0.1);
    EXPECT_TRUE(log.Has(LogLevel::Exception, "routine failed"));
    // The failed routine is gone, while the ticker, whose ten waits take 0.2 s, is only halfway
    // through.
    EXPECT_EQ(runner.Count(), 1u);
    // Ticks at 0, 0.02, 0.04, 0.06 and 0.08 are expected; the bound leaves room for one at 0.1.
    EXPECT_GE(ticks.size(), 5u);

    TaskCompletionSourceOf<int> source;
    int sum = 0;
    runner.Start(AddsResult(source.task(), sum));
    // On the main thread the waiter resumes inside SetResult, so no pass is needed before the
    // check.
    source.SetResult(4);
    EXPECT_EQ(sum, 4);
}

}  // namespace
}  // namespace engine::testing
