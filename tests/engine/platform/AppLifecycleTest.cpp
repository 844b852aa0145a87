/*
 * Checks how reports of pause and quit become events. The state behind AppLifecycle is static and
 * shared by the whole process, so the fixture resets it before and after each test. A test
 * subscribes, sends reports and looks at what its callback gathered; callbacks run within the
 * report, so the result can be read straight after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/AppLifecycle.h"

namespace engine {
namespace {

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { AppLifecycle::ResetForTesting(); }
    void TearDown() override { AppLifecycle::ResetForTesting(); }
};

TEST_F(AppLifecycleTest, PauseIsRaisedOnlyOnChange) {
    std::vector<bool> raised;
    const Subscription subscription =
        AppLifecycle::Paused().Add([&](bool paused) { raised.push_back(paused); });
    // After the reset the app counts as running, so the first false changes nothing. Of the six
    // reports only the second, fourth and sixth differ from the state before them.
    for (const bool paused : {false, true, true, false, false, true}) AppLifecycle::NotifyPaused(paused);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(AppLifecycle::IsPaused());
}

// A phone held sideways keeps the app paused through a focus regained, and the other way round.
TEST_F(AppLifecycleTest, PausedWhileAnyCauseHoldsAndResumedWhenTheLastEnds) {
    using AppLifecycle::PauseCause;
    std::vector<bool> raised;
    const Subscription subscription =
        AppLifecycle::Paused().Add([&](bool paused) { raised.push_back(paused); });
    // Six reports, two events: the first cause to begin raises true, and only the end of the last
    // one raises false.
    AppLifecycle::NotifyPausedBy(PauseCause::ScreenTurned, true);
    AppLifecycle::NotifyPaused(true);
    AppLifecycle::NotifyPaused(false);
    EXPECT_TRUE(AppLifecycle::IsPaused()) << "still turned";
    AppLifecycle::NotifyPaused(true);
    AppLifecycle::NotifyPausedBy(PauseCause::ScreenTurned, false);
    EXPECT_TRUE(AppLifecycle::IsPaused()) << "still without focus";
    AppLifecycle::NotifyPaused(false);
    EXPECT_FALSE(AppLifecycle::IsPaused());
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(AppLifecycleTest, QuittingIsRaisedOnce) {
    int quits = 0;
    const Subscription subscription = AppLifecycle::Quitting().Add([&] { ++quits; });
    AppLifecycle::NotifyQuitting();
    AppLifecycle::NotifyQuitting();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(AppLifecycle::HasQuit());
}

TEST_F(AppLifecycleTest, DroppedSubscriptionNoLongerHears) {
    int raised = 0;
    {
        const Subscription subscription = AppLifecycle::Paused().Add([&](bool) { ++raised; });
        AppLifecycle::NotifyPaused(true);
    }
    // The scope above has ended the subscription, so this real change of state reaches no callback
    // and the count stays at 1.
    AppLifecycle::NotifyPaused(false);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace engine
