/*
 * Checks that work and coroutine resumptions coming from other threads run on the bound main
 * thread, during a pass of async::RunMainThreadWork. The fixture binds the test thread as main;
 * workers then post work, complete tasks or start coroutines, and are joined before the test makes
 * the pass. Joining first fixes the order of events and lets plain locals be read without locks.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/platform/Log.h"

namespace engine::testing {
namespace {

using MainThreadTest = AsyncTest;

struct Resumption {
    int value = 0;
    std::thread::id thread;
};

// The thread id is taken after the co_await, so it names the thread that resumed the coroutine,
// not the one that started it.
Task<Resumption> AwaitOnMain(Task<int> task) {
    Resumption r;
    r.value = co_await task;
    r.thread = std::this_thread::get_id();
    co_return r;
}

TEST_F(MainThreadTest, CompletionFromWorkerResumesOnTheMainThreadInTheNextPass) {
    TaskCompletionSourceOf<int> source;
    Task<Resumption> waiting = AwaitOnMain(source.task());

    std::thread worker([&] { source.SetResult(5); });
    worker.join();
    // The task itself is complete at once; the waiter's resumption is what is put off until the
    // pass below.
    EXPECT_TRUE(source.task().IsCompleted());
    EXPECT_FALSE(waiting.IsCompleted()) << "the worker must not run the waiting coroutine";

    async::RunMainThreadWork();
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(waiting.Result().value, 5);
    EXPECT_EQ(waiting.Result().thread, std::this_thread::get_id());
}

TEST_F(MainThreadTest, PostedWorkFromManyThreadsRunsOnMainInOrderPerThread) {
    constexpr std::size_t kThreads = 4, kPosts = 500;
    std::vector<std::vector<std::size_t>> seen(kThreads);  // touched only on the main thread
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            EXPECT_FALSE(MainThread::IsCurrent());
            for (std::size_t i = 0; i < kPosts; ++i) {
                MainThread::Post([&, t, i] {
                    allOnMain = allOnMain && MainThread::IsCurrent();
                    seen[t].push_back(i);
                });
            }
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_TRUE(seen[0].empty()) << "nothing runs before the main thread's pass";
    // The pass returns how many items it ran: 4 * 500 = 2000. Threads may interleave, but each
    // one's own posts keep their order, which the loop below checks.
    EXPECT_EQ(async::RunMainThreadWork(), kThreads * kPosts);
    EXPECT_TRUE(allOnMain);
    for (const auto& perThread : seen) {
        ASSERT_EQ(perThread.size(), kPosts);
        for (std::size_t i = 0; i < kPosts; ++i) EXPECT_EQ(perThread[i], i);
    }
}

TEST_F(MainThreadTest, WorkPostedDuringAPassRunsInTheNextAndFailuresAreLogged) {
    LogCapture log;
    std::vector<int> order;
    MainThread::Post([&] {
        order.push_back(1);
        // Queued while the pass is running, so it runs after 2 even though the first item posted
        // it. The throwing item between them does not end the pass.
        MainThread::Post([&] { order.push_back(3); });
    });
    MainThread::Post([] { throw std::runtime_error("posted work failed"); });
    MainThread::Post([&] { order.push_back(2); });

    async::RunMainThreadWork();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Has(LogLevel::Exception, "posted work failed"));
    async::RunMainThreadWork();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

Task<> HopToMain(std::vector<std::thread::id>& threads) {
    threads.push_back(std::this_thread::get_id());
    co_await SwitchToMainThread();
    threads.push_back(std::this_thread::get_id());
}

TEST_F(MainThreadTest, SwitchToMainThreadMovesAWorkerCoroutineToTheMainThread) {
    std::vector<std::thread::id> threads;
    Task<> task;
    // task is assigned on the worker; the join below makes it readable here.
    std::thread worker([&] { task = HopToMain(threads); });
    // Read before join, which resets the thread's id.
    const std::thread::id workerId = worker.get_id();
    worker.join();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], workerId);

    async::RunMainThreadWork();
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[1], std::this_thread::get_id());
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    std::vector<std::thread::id> onMain;
    EXPECT_TRUE(HopToMain(onMain).IsCompleted()) << "already on the main thread: no suspension";
}

TEST_F(MainThreadTest, BindingMovesTheMainThread) {
    EXPECT_TRUE(MainThread::IsCurrent());
    bool workerIsMain = false;
    std::thread worker([&] {
        MainThread::BindToCurrentThread();
        workerIsMain = MainThread::IsCurrent();
    });
    worker.join();
    EXPECT_TRUE(workerIsMain);
    EXPECT_FALSE(MainThread::IsCurrent());
    // The binding stays with the ended worker until a thread binds again, so the test takes it
    // back.
    MainThread::BindToCurrentThread();
    EXPECT_TRUE(MainThread::IsCurrent());
}

}  // namespace
}  // namespace engine::testing
