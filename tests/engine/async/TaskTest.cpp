/*
 * Checks coroutine tasks from start to end: they run at the call up to the first unfinished await,
 * and go on when the awaited task finishes. Small coroutines serve as links that the tests chain
 * behind a gate, a completion source opened by hand, so that a value, an exception or a
 * cancellation can be followed from one task to the next. The remaining tests cover ready-made
 * tasks and ContinueWith callbacks, including the thread they run on and what happens when one
 * throws.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/platform/Log.h"

namespace engine::testing {
namespace {

using TaskTest = AsyncTest;

// trace is written after the resumption too, so it must outlive the suspended coroutine.
Task<int> DoubleWhenReady(TaskCompletionSourceOf<int>& source, std::vector<std::string>& trace) {
    trace.push_back("started");
    const int value = co_await source.task();
    trace.push_back("resumed with " + std::to_string(value));
    co_return value * 2;
}

Task<int> FinishesWithoutWaiting() { co_return 7; }

Task<int> ThrowsAfter(Task<> gate, std::string message) {
    co_await gate;
    throw std::runtime_error(message);
}

// Turns the three endings of the inner task into text, so this task itself succeeds even when the
// inner one failed or was canceled. The cancellation handler stands first, so a cancellation is
// not reported as "caught ...", whatever its type derives from.
Task<std::string> Describe(Task<int> inner) {
    try {
        const int value = co_await inner;
        co_return "value " + std::to_string(value);
    } catch (const TaskCanceledException&) {
        co_return "canceled";
    } catch (const std::runtime_error& error) {
        co_return std::string("caught ") + error.what();
    }
}

// Catches nothing: an exception or a cancellation of the inner task leaves the co_await and
// becomes the ending of this task.
Task<int> AddOne(Task<int> inner) { co_return co_await inner + 1; }

// A canceled gate throws out of the co_await, so the 0 is returned only when the gate completes
// normally.
Task<int> ZeroAfter(Task<> gate) {
    co_await gate;
    co_return 0;
}

// The token is looked at only after the gate opens. Canceling the token alone therefore does not
// end this task.
Task<int> ThrowsIfCanceled(Task<> gate, CancellationToken token) {
    co_await gate;
    token.ThrowIfCancellationRequested();
    co_return 1;
}

TEST_F(TaskTest, StartsEagerlyAndResumesWhenTheAwaitedTaskFinishes) {
    TaskCompletionSourceOf<int> source;
    std::vector<std::string> trace;
    Task<int> task = DoubleWhenReady(source, trace);

    EXPECT_EQ(trace, std::vector<std::string>{"started"});
    EXPECT_FALSE(task.IsCompleted());
    // Asking for a result too early is an error; it does not block until the value arrives.
    EXPECT_THROW(task.Result(), std::logic_error);

    source.SetResult(21);  // on the main thread: the waiting coroutine continues at once
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "resumed with 21"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // The source delivers 21 and the coroutine returns twice that, 42.
    EXPECT_EQ(task.Result(), 42);

    // With no await in its body the coroutine runs to its end inside the call, so the task comes
    // back finished.
    Task<int> immediate = FinishesWithoutWaiting();
    EXPECT_TRUE(immediate.IsCompletedSuccessfully());
    EXPECT_EQ(immediate.Result(), 7);
}

TEST_F(TaskTest, FactoriesProduceFinishedTasks) {
    // One flag per ending, and exactly one is set in each row. Exception() must be non-null only
    // for the faulted row: a canceled task throws from Result() but holds no exception.
    struct Case {
        const char* name;
        Task<int> task;
        bool succeeded, faulted, canceled;
    };
    const std::vector<Case> cases = {
        {"result", Task<int>::FromResult(5), true, false, false},
        {"exception", Task<int>::FromException(std::make_exception_ptr(std::runtime_error("bad"))), false,
         true, false},
        {"canceled", Task<int>::FromCanceled(), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.task.IsCompleted());
        EXPECT_EQ(c.task.IsCompletedSuccessfully(), c.succeeded);
        EXPECT_EQ(c.task.IsFaulted(), c.faulted);
        EXPECT_EQ(c.task.IsCanceled(), c.canceled);
        EXPECT_EQ(c.task.Exception() != nullptr, c.faulted);
    }
    EXPECT_EQ(cases[0].task.Result(), 5);
    EXPECT_THROW(cases[1].task.Result(), std::runtime_error);
    EXPECT_THROW(cases[2].task.Result(), TaskCanceledException);
    EXPECT_TRUE(Task<>::Completed().IsCompletedSuccessfully());
    EXPECT_NO_THROW(Task<>::Completed().Result());

    // A default-constructed task stands for no work at all. It counts as not completed, and its
    // Result() throws the same type as that of a pending task.
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_THROW(empty.Result(), std::logic_error);
}

// Two tasks await the same failing one: Describe catches the error, AddOne lets it pass, so both
// must receive it.
TEST_F(TaskTest, ExceptionsPropagateThroughAwaitChains) {
    TaskCompletionSource gate;
    Task<int> failing = ThrowsAfter(gate.task(), "boom");
    Task<std::string> described = Describe(failing);
    Task<int> forwarded = AddOne(failing);
    EXPECT_FALSE(failing.IsCompleted());  // thrown after the first suspension, not at the call

    gate.SetCompleted();

    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_EQ(described.Result(), "caught boom");
    ASSERT_TRUE(forwarded.IsFaulted());
    try {
        std::rethrow_exception(forwarded.Exception());
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "boom");
    }
    // Nothing here has to wait: 1 becomes 2 in AddOne, and Describe has its text ready when the
    // call returns.
    EXPECT_EQ(Describe(AddOne(Task<int>::FromResult(1))).Result(), "value 2");
}

TEST_F(TaskTest, CancellationEndsTasksAsCanceledAndPropagates) {
    TaskCompletionSource gate;
    CancellationTokenSource cancellation;
    Task<int> task = ThrowsIfCanceled(gate.task(), cancellation.Token());
    Task<int> forwarded = AddOne(task);
    Task<std::string> described = Describe(task);

    // The order matters: the token must be canceled before the gate opens, or the check behind the
    // gate would pass and the task would return 1.
    cancellation.Cancel();
    gate.SetCompleted();

    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(task.Exception(), nullptr);
    EXPECT_THROW(task.Result(), TaskCanceledException);
    EXPECT_TRUE(forwarded.IsCanceled()) << "an uncaught cancellation cancels the awaiting task too";
    EXPECT_EQ(described.Result(), "canceled");

    // This cancellation comes from the awaited source and not from a token, and crosses two
    // coroutines: ZeroAfter, then AddOne.
    TaskCompletionSource canceledSource;
    Task<int> awaitingCanceled = AddOne(ZeroAfter(canceledSource.task()));
    canceledSource.SetCanceled();
    EXPECT_TRUE(awaitingCanceled.IsCanceled());
}

TEST_F(TaskTest, ContinueWithRunsOnceDoneOnTheFinishingThread) {
    std::vector<std::string> order;
    Task<int>::FromResult(3).ContinueWith(
        [&](const Task<int>& t) { order.push_back("done " + std::to_string(t.Result())); });
    EXPECT_EQ(order, std::vector<std::string>{"done 3"}) << "runs at once on a finished task";

    TaskCompletionSourceOf<int> source;
    std::thread::id ranOn;
    bool sawCompleted = false;
    source.task().ContinueWith([&](const Task<int>& t) {
        ranOn = std::this_thread::get_id();
        sawCompleted = t.IsCompletedSuccessfully() && t.Result() == 9;
    });
    // The callback runs inside SetResult on the worker. Joining the thread before the checks makes
    // its writes to ranOn and sawCompleted visible here without a lock.
    std::thread worker([&] { source.SetResult(9); });
    const std::thread::id workerId = worker.get_id();
    worker.join();
    EXPECT_EQ(ranOn, workerId);
    EXPECT_TRUE(sawCompleted);
}

TEST_F(TaskTest, ThrowingContinuationIsLoggedAndOthersStillRun) {
    LogCapture log;
    TaskCompletionSource source;
    bool secondRan = false;
    // Registered first, so the second callback shows that the failure does not end the round.
    // TrySetCompleted must still return true: the exception does not reach the finisher.
    source.task().ContinueWith([](const Task<>&) { throw std::runtime_error("continuation failed"); });
    source.task().ContinueWith([&](const Task<>&) { secondRan = true; });
    EXPECT_TRUE(source.TrySetCompleted());
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(log.Has(LogLevel::Exception, "continuation failed"));
}

}  // namespace
}  // namespace engine::testing
