// The loop clock: fixed-step accumulation, the catch-up limit, virtual time and the installed clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Time.h"

namespace engine {
namespace {

// Collects only the number of steps each frame owes. The steps themselves are never begun, so the
// counts come from BeginFrame alone.
std::vector<int> StepsFor(Time& time, const std::vector<double>& deltas) {
    std::vector<int> steps;
    for (double delta : deltas) steps.push_back(time.BeginFrame(delta));
    return steps;
}

TEST(TimeTest, FixedStepsAccumulateOverUnevenFrames) {
    struct Case {
        const char* name;
        std::vector<double> deltas;
        std::vector<int> steps;
    };
    // With a step of 0.02, a frame of 0.05 takes two and keeps 0.01, the next 0.01 completes a
    // third, and 0.03 takes one and keeps 0.01. The stall of 1.0 is cut to a third of a second: 16
    // steps are 0.32, and the 0.0133 left joins the next 0.02 for one step. Many sums meet a
    // step's boundary only up to rounding, which must not lose the step.
    const std::vector<Case> cases = {
        {"one step per 0.02 frame", {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"short frames add up", {0.01, 0.01, 0.005, 0.015}, {0, 1, 0, 1}},
        {"a long frame takes several", {0.05, 0.01, 0.03}, {2, 1, 1}},
        {"sixtieths of a second",
         {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0},
         {0, 1, 1, 1, 1, 1}},
        {"a stall is capped at a third of a second of steps", {1.0, 0.02}, {16, 1}},
        {"zero and negative frames take none", {0.0, -1.0, 0.02}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        // A new clock for each case, as a part-step left over would shift the next one's counts.
        Time time;
        EXPECT_EQ(StepsFor(time, c.deltas), c.steps) << c.name;
    }
}

TEST(TimeTest, APausedClockRunsFramesWithoutGameTimeAndResumesWhereItStood) {
    Time time;
    time.BeginFrame(0.015);
    time.SetPaused(true);
    // The frame of 0.5 shows that paused time is not saved up: it would otherwise come out as
    // steps after the pause.
    EXPECT_EQ(StepsFor(time, {0.02, 0.5, 0.02}), (std::vector<int>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(time.GameTime(), 0.015);
    EXPECT_EQ(time.DeltaTime(), 0.0);
    EXPECT_NEAR(time.RealTimeSinceStartup(), 0.555, 1e-9) << "real time goes on";
    time.SetPaused(false);
    // 0.015 from before the pause and 0.005 now make exactly one step of 0.02.
    EXPECT_EQ(time.BeginFrame(0.005), 1) << "the part-step from before the pause still counts";
    EXPECT_DOUBLE_EQ(time.GameTime(), 0.02);
}

TEST(TimeTest, TheClockRunsAgainOnlyWhenNeitherTheAppNorTheGameHoldsThePause) {
    using Holder = Time::PauseHolder;
    Time time;
    time.SetPaused(true, Holder::Game);
    time.SetPaused(true, Holder::App);
    time.SetPaused(false, Holder::App);  // the window comes back while a menu is up
    EXPECT_TRUE(time.IsPaused());
    EXPECT_TRUE(time.IsPausedBy(Holder::Game));
    EXPECT_FALSE(time.IsPausedBy(Holder::App));
    EXPECT_EQ(time.BeginFrame(0.1), 0);
    time.SetPaused(false, Holder::Game);
    EXPECT_FALSE(time.IsPaused());
    // Five steps are this frame's 0.1 alone. The 0.1 that passed while paused would have made it
    // ten.
    EXPECT_EQ(time.BeginFrame(0.1), 5);
}

TEST(TimeTest, CatchUpLimitDropsWholeStepsAndKeepsFixedTimeWithGameTime) {
    Time time;
    time.SetMaximumDeltaTime(10.0);  // let game time take the whole stall
    // Still 16, so the step limit does not follow the maximum delta raised above.
    EXPECT_EQ(time.MaximumStepsPerFrame(), 16);
    // 1.01 holds 50 whole steps and 0.01 over: 16 are run, 34 are dropped, and the 0.01 waits for
    // the next frame.
    const int steps = time.BeginFrame(1.01);
    EXPECT_EQ(steps, 16);
    for (int i = 0; i < steps; ++i) {
        time.BeginFixedStep();
        time.EndFixedStep();
    }
    EXPECT_NEAR(time.GameTime(), 1.01, 1e-9);
    EXPECT_NEAR(time.FixedTime(), 1.0, 1e-9) << "dropped steps still count as passed";
    EXPECT_EQ(time.BeginFrame(0.01), 1) << "only the fraction of a step carries over";

    Time coarse;
    coarse.SetFixedDeltaTime(0.5);
    EXPECT_EQ(coarse.MaximumStepsPerFrame(), 1) << "at least one step even when it is longer than the limit";
}

TEST(TimeTest, DeltaAndGameTimeFollowTheFrameAndTheFixedStepInsideIt) {
    Time time;
    time.BeginFrame(0.5);
    EXPECT_NEAR(time.DeltaTime(), 1.0 / 3.0, 1e-12) << "a frame's delta is capped";
    EXPECT_NEAR(time.GameTime(), 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(time.RealTimeSinceStartup(), 0.5, 1e-12) << "real time is not capped";
    // Inside a step both values are those of the step: a delta of 0.02 and the time of the first
    // step. EndFixedStep puts the frame's own values back.
    time.BeginFixedStep();
    EXPECT_TRUE(time.InFixedStep());
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.02);
    EXPECT_NEAR(time.GameTime(), 0.02, 1e-12);
    time.EndFixedStep();
    EXPECT_NEAR(time.GameTime(), 1.0 / 3.0, 1e-12);
    EXPECT_EQ(time.FrameCount(), 1);
}

TEST(TimeTest, InstallsItselfAsTheEngineClockWhileItLives) {
    const UtcTime start = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1};
    {
        Time outer(Time::Mode::Virtual, start);
        EXPECT_EQ(&Clock(), &outer);
        EXPECT_EQ(&Time::Current(), &outer);
        outer.BeginFrame(2.0);
        // The clock's date moves by the full two seconds, although the frame's delta for the game
        // is capped.
        EXPECT_EQ(Clock().UtcNow(), start + std::chrono::seconds(2));
        {
            Time inner;
            EXPECT_EQ(&Clock(), &inner);
        }
        EXPECT_EQ(&Clock(), &outer);

        auto first = std::make_unique<Time>();
        auto second = std::make_unique<Time>();
        // Destroying a clock that is not the current one changes nothing. When the second goes,
        // the clock falls back to the outer one and not to the destroyed first.
        first.reset();  // out of order
        EXPECT_EQ(&Time::Current(), second.get());
        second.reset();
        EXPECT_EQ(&Clock(), &outer);
    }
    // With no clock alive, TryCurrent answers null where Current throws.
    EXPECT_EQ(Time::TryCurrent(), nullptr);
    EXPECT_THROW(Time::Current(), std::logic_error);
}

TEST(TimeTest, WallModeMeasuresFramesOnTheSteadyClock) {
    Time time(Time::Mode::Wall);
    // Real time is measured here, so only loose bounds can be checked.
    const double delta = time.NextFrameDelta();
    EXPECT_GE(delta, 0.0);
    EXPECT_LT(delta, 1.0);
    EXPECT_GE(time.RealTimeSinceStartup(), 0.0);
}

TEST(TimeTest, RefusesNonPositiveSteps) {
    Time time;
    EXPECT_THROW(time.SetFixedDeltaTime(0.0), std::invalid_argument);
    EXPECT_THROW(time.SetVirtualFrameStep(-1.0), std::invalid_argument);
    // A refused value leaves the old step in place.
    EXPECT_DOUBLE_EQ(time.FixedDeltaTime(), 0.02);
}

}  // namespace
}  // namespace engine
