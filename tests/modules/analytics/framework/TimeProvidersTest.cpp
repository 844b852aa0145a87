/*
 * Checks that UtcNowProvider follows the installed app clock at each call and is one shared
 * instance, while CustomTimeProvider holds the time it was given until SetTime changes it.
 */
#include <gtest/gtest.h>

#include "modules/analytics/framework/TimeProviders.h"

namespace MirelModules::Analytics {
namespace {

TEST(TimeProviders, UtcNowFollowsTheAppClockAndCustomTimeStaysWhereItIsSet) {
    const engine::UtcTime start = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1};
    engine::ManualClock clock(start);
    engine::ScopedClock installed(clock);
    const ITimeProvider& now = UtcNowProvider::Instance();
    EXPECT_EQ(now.Time(), start);
    clock.Advance(90.0);
    EXPECT_EQ(now.Time(), start + std::chrono::seconds(90));
    EXPECT_EQ(&UtcNowProvider::Instance(), &now);

    CustomTimeProvider past(start);
    // The clock moves on, but the custom time must not follow.
    clock.Advance(10.0);
    EXPECT_EQ(past.Time(), start);
    past.SetTime(start + std::chrono::hours(1));
    EXPECT_EQ(past.Time(), start + std::chrono::hours(1));
}

}  // namespace
}  // namespace MirelModules::Analytics
