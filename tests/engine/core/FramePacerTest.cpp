/*
 * Checks frame pacing on a simulated clock, so that a run takes no real time and waits have exact
 * lengths. The pacer gets one callback that reads the clock and one that records a wait and jumps
 * to its end. Each test runs frames of a chosen length, then looks at the elapsed time, the
 * recorded waits or whether pacing is on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FramePacer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A pretend clock: frames take `work` each, and a wait moves the clock to its end.
struct FakeTime {
    Clock::time_point now{};
    std::vector<Clock::duration> waits;

    // Both lambdas capture this, so the FakeTime must outlive the pacer and stay at its address.
    FramePacer Pacer(double rate, bool displayWaits) {
        return FramePacer(
            rate, displayWaits, [this] { return now; },
            [this](Clock::time_point until) {
                // Measured before the clock jumps, as afterwards the difference would be zero.
                waits.push_back(until - now);
                now = until;
            });
    }
    // Runs `frames` frames of `work` each; returns the time they took.
    Clock::duration Run(FramePacer& pacer, int frames, Clock::duration work) {
        const Clock::time_point start = now;
        for (int i = 0; i < frames; ++i) {
            now += work;
            pacer.EndFrame();
        }
        return now - start;
    }
};

TEST(FramePacer, WithoutVsyncFastFramesAreHeldToTheRate) {
    FakeTime time;
    FramePacer pacer = time.Pacer(50.0, false);
    EXPECT_TRUE(pacer.Pacing());
    time.Run(pacer, 1, 1ms);  // the first frame only starts the count
    const auto took = time.Run(pacer, 100, 1ms);
    // 50 frames a second is 20 ms each: 1 ms of work and 19 ms of waiting, times 100.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(took), 2000ms);
}

TEST(FramePacer, ALateFrameIsNotMadeUpWithABurst) {
    FakeTime time;
    FramePacer pacer = time.Pacer(50.0, false);
    time.Run(pacer, 3, 1ms);
    time.Run(pacer, 1, 100ms);  // five intervals late
    time.waits.clear();
    // Had the old schedule been kept, these frames would count as overdue and get no wait.
    time.Run(pacer, 3, 1ms);
    ASSERT_EQ(time.waits.size(), 3u);
    for (const auto wait : time.waits)
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(wait), 19ms);
}

TEST(FramePacer, TrustsVsyncThatHoldsAndPacesWhenItDoesNot) {
    {
        FakeTime time;
        FramePacer pacer = time.Pacer(60.0, true);
        // 16 ms is slightly under the 16.67 ms interval, yet must not count as a fast frame.
        time.Run(pacer, 500, 16ms);  // the display holds every frame
        EXPECT_FALSE(pacer.Pacing());
        EXPECT_TRUE(time.waits.empty());
    }
    {
        FakeTime time;
        FramePacer pacer = time.Pacer(60.0, true);
        time.Run(pacer, FramePacer::kFastFramesBeforePacing, 1ms);
        EXPECT_FALSE(pacer.Pacing()) << "a short burst proves nothing";
        time.Run(pacer, 1, 1ms);
        EXPECT_TRUE(pacer.Pacing());
        const auto took = time.Run(pacer, 60, 1ms);
        EXPECT_NEAR(std::chrono::duration<double>(took).count(), 1.0, 0.02);
    }
}

TEST(FramePacer, RefusesARateThatIsNotPositive) {
    EXPECT_THROW(FramePacer(0.0, false), std::invalid_argument);
    EXPECT_THROW(FramePacer(-1.0, false), std::invalid_argument);
}

}  // namespace
}  // namespace engine
