/*
 * Exercises a task that is finished by hand through its completion source. A table of five ways to
 * finish drives the first test, which tries each of them after each other and expects the first
 * outcome to stand. The later tests cover failure lists, copies that share one task, and racing
 * threads. The last one drops a source that was not finished and follows the waiting coroutines
 * through a live count held in their frames.
 */
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"

namespace engine::testing {
namespace {

using TaskCompletionSourceTest = AsyncTest;

enum class Outcome { Succeeded, Faulted, Canceled };

// One way to finish a source, in both forms: tryFinish reports by its return value whether it won,
// finish throws when it comes too late. Both must lead to the same outcome.
struct Finisher {
    const char* name;
    std::function<bool(TaskCompletionSource&)> tryFinish;
    std::function<void(TaskCompletionSource&)> finish;
    Outcome outcome;
};

std::exception_ptr Error(const char* text) { return std::make_exception_ptr(std::runtime_error(text)); }

// Built once on the first call and handed out by reference, so the nested loops of the test below
// walk the same table.
const std::vector<Finisher>& Finishers() {
    static const std::vector<Finisher> finishers = {
        {"completed", [](auto& s) { return s.TrySetCompleted(); }, [](auto& s) { s.SetCompleted(); },
         Outcome::Succeeded},
        {"exception", [](auto& s) { return s.TrySetException(Error("one")); },
         [](auto& s) { s.SetException(Error("one")); }, Outcome::Faulted},
        {"exception list",
         [](auto& s) {
             return s.TrySetException({Error("one"), Error("two")});
         },
         [](auto& s) {
             s.SetException({Error("one"), Error("two")});
         },
         Outcome::Faulted},
        {"canceled", [](auto& s) { return s.TrySetCanceled(); }, [](auto& s) { s.SetCanceled(); },
         Outcome::Canceled},
        {"canceled by token",
         [](auto& s) {
             // The token source dies when this lambda returns, so the test reads the task's state
             // after the token's origin is gone.
             CancellationTokenSource cts;
             cts.Cancel();
             return s.TrySetCanceled(cts.Token());
         },
         [](auto& s) { s.SetCanceled(); }, Outcome::Canceled},
    };
    return finishers;
}

// An unfinished task falls through both checks and fails the expectation, so it cannot pass
// quietly as canceled.
Outcome OutcomeOf(const Task<>& task) {
    if (task.IsCompletedSuccessfully()) return Outcome::Succeeded;
    if (task.IsFaulted()) return Outcome::Faulted;
    EXPECT_TRUE(task.IsCanceled());
    return Outcome::Canceled;
}

// Five finishers give 25 ordered pairs, including each one followed by itself.
TEST_F(TaskCompletionSourceTest, FirstFinishWinsTryReturnsFalseAndSetThrowsAfterwards) {
    for (const auto& first : Finishers()) {
        for (const auto& second : Finishers()) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            TaskCompletionSource source;
            EXPECT_FALSE(source.task().IsCompleted());
            // Asserted, because the checks below only mean something on a source that is already
            // finished.
            ASSERT_TRUE(first.tryFinish(source));
            EXPECT_FALSE(second.tryFinish(source));
            EXPECT_THROW(second.finish(source), std::logic_error);
            EXPECT_EQ(OutcomeOf(source.Task()), first.outcome);
        }
        SCOPED_TRACE(first.name);
        // The loop above made its winning call through the Try form only. The throwing form needs
        // a fresh source, since a finished one would refuse it.
        TaskCompletionSource viaSet;
        first.finish(viaSet);
        EXPECT_EQ(OutcomeOf(viaSet.task()), first.outcome);
    }
}

TEST_F(TaskCompletionSourceTest, ExceptionListKeepsEveryFailureAndAwaitRethrowsTheFirst) {
    TaskCompletionSource source;
    source.SetException({Error("first"), Error("second")});
    const Task<> task = source.task();
    ASSERT_EQ(task.Exceptions().size(), 2u);
    try {
        task.Result();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "first");
    }
    TaskCompletionSource other;
    // The type is spelled out to pick the list overload: a bare {} could also be read as a null
    // exception_ptr. The refused call leaves the source pending.
    EXPECT_THROW(other.TrySetException(std::vector<std::exception_ptr>{}), std::invalid_argument);
    EXPECT_FALSE(other.task().IsCompleted());
}

// The task is copied into the coroutine frame but order is only referenced, so the vector must
// outlive the wait.
Task<> AppendWhenDone(Task<> task, std::vector<int>& order, int id) {
    co_await task;
    order.push_back(id);
}

TEST_F(TaskCompletionSourceTest, CopiesShareOneTaskAndWaitersResumeInOrder) {
    TaskCompletionSource source;
    std::vector<int> order;
    std::vector<Task<>> waiters;
    // Each call runs up to its co_await before returning, which registers the waiters as 0, 1, 2.
    // SetCompleted on the copy then resumes them before it returns.
    for (int id = 0; id < 3; ++id) waiters.push_back(AppendWhenDone(source.task(), order, id));
    TaskCompletionSource copy = source;
    copy.SetCompleted();
    EXPECT_TRUE(source.task().IsCompletedSuccessfully());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(TaskCompletionSourceTest, ExactlyOneOfManyConcurrentFinishersWins) {
    for (int round = 0; round < 20; ++round) {
        TaskCompletionSourceOf<int> source;
        std::atomic<int> winners = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 6; ++i) {
            // i is captured by value because the loop goes on changing it. The source and the
            // counter are captured by reference, which holds because the threads are joined within
            // the same round.
            threads.emplace_back([&, i] {
                if (source.TrySetResult(i)) ++winners;
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(winners.load(), 1);
        EXPECT_TRUE(source.task().IsCompletedSuccessfully());
    }
}

// The counter sits in the coroutine frame, so live shows whether the frame still exists.
// Destroying a suspended frame runs the counter's destructor without reaching the line that sets
// resumed.
Task<> WaitHolding(Task<> task, int& live, bool& resumed) {
    LiveCounter counter(live);
    co_await task;
    resumed = true;
}

Task<> WaitOnInner(Task<> inner, int& live, bool& resumed) {
    LiveCounter counter(live);
    co_await inner;
    resumed = true;
}

Routine RoutineWaiting(Task<> task, int& live, bool& resumed) {
    LiveCounter counter(live);
    co_await task;
    resumed = true;
}

// Two of the three coroutines form a chain: outer waits on inner, and inner waits on the source.
// The routine waits on the source directly.
TEST_F(TaskCompletionSourceTest, DroppedUnfinishedSourceFreesWaitingCoroutines) {
    int live = 0;
    bool innerResumed = false, outerResumed = false, routineResumed = false;
    RoutineRunner runner;
    Task<> outer;
    {
        TaskCompletionSource source;
        Task<> inner = WaitHolding(source.task(), live, innerResumed);
        outer = WaitOnInner(inner, live, outerResumed);
        runner.Start(RoutineWaiting(source.task(), live, routineResumed));
        EXPECT_EQ(live, 3);
    }
    // The task coroutines can never continue: they are destroyed, not leaked. The routine belongs
    // to its runner and waits until stopped.
    EXPECT_EQ(live, 1);
    EXPECT_FALSE(outer.IsCompleted());
    EXPECT_EQ(runner.Count(), 1u);
    runner.StopAll();
    EXPECT_EQ(live, 0);
    // Gives a wrongly queued resumption the chance to run before the flags are read.
    RunFor(0.1);
    EXPECT_FALSE(innerResumed || outerResumed || routineResumed);
}

}  // namespace
}  // namespace engine::testing
