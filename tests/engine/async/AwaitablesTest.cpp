/*
 * Checks when coroutines waiting on frames, seconds, milliseconds or conditions are resumed. A
 * coroutine runs inside the call that starts it up to its first real wait; after that it moves on
 * when async::RunMainThreadWork makes a pass. The tests move a manual clock and then run passes,
 * so resume times and check counts are predictable. Results come back through references to test
 * locals, which must outlive the waiting coroutine.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Task.h"

namespace engine::testing {
namespace {

using AwaitablesTest = AsyncTest;

Task<> CountFrames(int& frames, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        ++frames;
    }
}

TEST_F(AwaitablesTest, NextFrameResumesInTheNextPassNotTheSameOne) {
    int frames = 0;
    Task<> task = CountFrames(frames, 3);
    EXPECT_EQ(frames, 0);
    for (int pass = 1; pass <= 3; ++pass) {
        async::RunMainThreadWork();
        EXPECT_EQ(frames, pass) << "a wait started during a pass belongs to the next pass";
    }
    EXPECT_TRUE(task.IsCompleted());

    // Started from posted work, i.e. during a pass: still not resumed in that pass.
    int fromPosted = 0;
    Task<> posted;
    // The coroutine starts in the middle of a pass here, so its NextFrame must wait for the
    // following one.
    MainThread::Post([&] { posted = CountFrames(fromPosted, 1); });
    async::RunMainThreadWork();
    EXPECT_EQ(fromPosted, 0);
    async::RunMainThreadWork();
    EXPECT_EQ(fromPosted, 1);
}

Task<> StampAfterSeconds(double seconds, std::optional<double>& resumedAt) {
    co_await WaitSeconds(seconds);
    resumedAt = Clock().GameTime();
}

TEST_F(AwaitablesTest, WaitSecondsResumesOnTheFirstFrameAtOrAfterTheDueGameTime) {
    struct Case {
        const char* name;
        double startAt;
        double wait;
        std::vector<double> frames;
        std::optional<double> expectedAt;  // game time of the frame that resumes it
    };
    // Due time is start plus wait, and the first frame at or past it wins: 3.0 + 0.5 is 3.5, so of
    // the frames at 3.2, 3.4 and 3.6 the last one resumes. Fifty steps of 0.02 must resume on the
    // fiftieth despite rounding in the sum, since no further frame follows.
    const std::vector<Case> cases = {
        {"uneven frames overshoot", 0.0, 1.0, {0.3, 0.3, 0.3, 0.3}, 1.2},
        {"long frame", 0.0, 0.5, {0.1, 0.7, 0.1}, 0.8},
        {"exact sum of small steps", 0.0, 1.0, std::vector<double>(50, 0.02), 1.0},
        {"not yet due", 0.0, 1.0, {0.3, 0.3, 0.3}, std::nullopt},
        {"relative to start time", 3.0, 0.5, {0.2, 0.2, 0.2}, 3.6},
        {"zero waits one frame", 0.0, 0.0, {0.02}, 0.02},
        {"NaN waits one frame", 0.0, std::nan(""), {0.02}, 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        // Replaces the fixture's clock for this case, so game time starts again from zero.
        ScopedClock installed(clock);
        clock.Advance(c.startAt);
        std::optional<double> resumedAt;
        Task<> task = StampAfterSeconds(c.wait, resumedAt);
        EXPECT_FALSE(resumedAt) << "never resumed within the starting call";
        for (double step : c.frames) {
            clock.Advance(step);
            async::RunMainThreadWork();
        }
        ASSERT_EQ(resumedAt.has_value(), c.expectedAt.has_value());
        if (c.expectedAt) {
            EXPECT_NEAR(*resumedAt, *c.expectedAt, 1e-9);
        }
        // The case that is not yet due still has a wait pending; dropping it here keeps it from
        // resuming later with a reference to a dead resumedAt.
        async::DiscardMainThreadWork();
    }
}

Task<> SetAfterSeconds(double seconds, bool& done) {
    co_await WaitSeconds(seconds);
    done = true;
}

Task<> SetAfterMilliseconds(int milliseconds, bool& done) {
    co_await WaitMilliseconds(milliseconds);
    done = true;
}

TEST_F(AwaitablesTest, SecondsFollowGameTimeAndMillisecondsFollowRealTime) {
    bool seconds = false, milliseconds = false;
    Task<> a = SetAfterSeconds(0.25, seconds);
    Task<> b = SetAfterMilliseconds(250, milliseconds);

    m_clock.SetRealTime(0.3);  // real time moves, game time does not
    async::RunMainThreadWork();
    EXPECT_FALSE(seconds);
    EXPECT_TRUE(milliseconds);

    m_clock.Advance(0.25);
    async::RunMainThreadWork();
    EXPECT_TRUE(seconds);

    // Unlike WaitSeconds(0), which still gives up one frame.
    bool immediate = false;
    Task<> c = SetAfterMilliseconds(0, immediate);
    EXPECT_TRUE(immediate) << "a zero delay does not wait";
}

// An exception thrown by the condition surfaces at the co_await, where it is turned into the
// result text so the test can compare it.
Task<std::string> WaitForCondition(std::function<bool()> condition, int& resumes) {
    try {
        co_await WaitUntil(std::move(condition));
        ++resumes;
        co_return "met";
    } catch (const std::runtime_error& error) {
        co_return error.what();
    }
}

TEST_F(AwaitablesTest, WaitUntilChecksOncePerPassAndPassesFailuresIn) {
    int resumes = 0;
    EXPECT_EQ(WaitForCondition([] { return true; }, resumes).Result(), "met") << "already true: no wait";

    int checks = 0;
    bool ready = false;
    Task<std::string> waiting = WaitForCondition(
        [&] {
            ++checks;
            return ready;
        },
        resumes);
    // One check happens in the starting call and one in each pass: 1 + 2 = 3, then the pass that
    // finds ready set makes 4.
    EXPECT_EQ(checks, 1);
    async::RunMainThreadWork();
    async::RunMainThreadWork();
    EXPECT_EQ(checks, 3);
    EXPECT_FALSE(waiting.IsCompleted());
    ready = true;
    async::RunMainThreadWork();
    EXPECT_EQ(waiting.Result(), "met");
    async::RunMainThreadWork();
    EXPECT_EQ(checks, 4) << "not checked again once met";

    bool armed = false;
    Task<std::string> failing = WaitForCondition(
        [&]() -> bool {
            if (armed) throw std::runtime_error("condition broke");
            return false;
        },
        resumes);
    // Set after the start, because the first check runs in the starting call; this way the throw
    // happens during a pass.
    armed = true;
    async::RunMainThreadWork();
    EXPECT_EQ(failing.Result(), "condition broke");
}

TEST_F(AwaitablesTest, RunHelpersDriveTheInstalledClockOnly) {
    bool done = false;
    Task<> task = SetAfterSeconds(1.0, done);
    // The limit runs out at 0.5 s with the wait still pending; the second call drives the same
    // wait through its remaining 0.5 s.
    EXPECT_FALSE(RunUntil([&] { return done; }, 0.5));
    EXPECT_NEAR(m_clock.GameTime(), 0.5, 1e-9);
    EXPECT_TRUE(RunUntil([&] { return done; }));
    EXPECT_NEAR(m_clock.GameTime(), 1.0, 1e-9);

    RunFor(0.05, 0.02);  // 0.02 + 0.02 + 0.01
    EXPECT_NEAR(m_clock.GameTime(), 1.05, 1e-9);

    // Moving a clock that is not installed would not bring the waits any closer, and a zero step
    // would never reach the end.
    ManualClock other;
    EXPECT_THROW(async::RunFor(other, 1.0), std::logic_error);
    EXPECT_THROW(async::RunFor(m_clock, 1.0, 0.0), std::invalid_argument);
}

Task<> WaitHolding(int& live) {
    LiveCounter counter(live);
    co_await WaitSeconds(10.0);
}

TEST_F(AwaitablesTest, DiscardingPendingWorkDestroysWaitingTaskCoroutines) {
    int live = 0;
    bool ran = false;
    // The counter lives in the coroutine frame, so live reaching zero proves the frame is gone
    // although task is still held.
    Task<> task = WaitHolding(live);
    MainThread::Post([&] { ran = true; });
    EXPECT_EQ(live, 1);
    EXPECT_EQ(async::PendingWaitCount(), 1u);
    async::DiscardMainThreadWork();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(async::PendingWaitCount(), 0u);
    async::RunMainThreadWork();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(task.IsCompleted());
}

}  // namespace
}  // namespace engine::testing
