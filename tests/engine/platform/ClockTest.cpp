/*
 * Checks how the process-wide clock is swapped and restored, and how the system and manual clocks
 * tell time. Installed clocks are compared by address, so the tests prove which object is active
 * and not merely that the times agree. A manual clock stands still until it is advanced.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

namespace engine {
namespace {

TEST(Clock, ScopedClocksNestAndRestoreTheSystemClock) {
    IClock& system = Clock();
    ManualClock outer;
    {
        ScopedClock installOuter(outer);
        EXPECT_EQ(&Clock(), &outer);
        ManualClock inner;
        {
            ScopedClock installInner(inner);
            EXPECT_EQ(&Clock(), &inner);
        }
        EXPECT_EQ(&Clock(), &outer);
    }
    EXPECT_EQ(&Clock(), &system);
}

TEST(Clock, SetClockNullGoesBackToTheSystemClock) {
    IClock& system = Clock();
    ManualClock manual;
    // Installed by pointer, so the manual clock has to live until SetClock(nullptr) below removes
    // it.
    SetClock(&manual);
    manual.Advance(2.5);
    EXPECT_DOUBLE_EQ(Clock().GameTime(), 2.5);
    SetClock(nullptr);
    EXPECT_EQ(&Clock(), &system);
}

TEST(Clock, SystemClockRunsForwardFromFirstUseAndGivesUtcNow) {
    SetClock(nullptr);
    const double first = Clock().RealTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(Clock().RealTimeSinceStartup(), first);
    EXPECT_GE(Clock().GameTime(), first);
    const auto before = std::chrono::system_clock::now();
    const auto now = Clock().UtcNow();
    // Five seconds of slack keeps a slow machine or a small clock adjustment from failing the
    // test.
    EXPECT_LE(std::chrono::abs(now - before), std::chrono::seconds(5));
}

TEST(ManualClock, AdvanceMovesGameRealAndUtcTogether) {
    const UtcTime start = std::chrono::sys_days{std::chrono::year{2026} / 1 / 2};
    ManualClock clock(start);
    clock.Advance(1.5);
    EXPECT_DOUBLE_EQ(clock.GameTime(), 1.5);
    EXPECT_DOUBLE_EQ(clock.RealTimeSinceStartup(), 1.5);
    // UTC moves from midnight on 2 January by 1.5 s, which is 1500 ms.
    EXPECT_EQ(clock.UtcNow(), start + std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace engine
