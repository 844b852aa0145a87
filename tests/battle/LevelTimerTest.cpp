/*
 * Runs a whole battle scene frame by frame and checks the level countdown through its label, its
 * remaining seconds and its times-up event. TimerRun loads a scene with a chosen level time and
 * listens for the event; the tests then drive the frames. The battle begins at Start, so the timer
 * can be looked at before and after it.
 */
#include <gtest/gtest.h>

#include "tests/battle/BattleScene.h"

namespace game::testing {
namespace {

struct TimerRun {
    // The listener keeps `this`, so a TimerRun must stay where it was built. It is added after
    // Load and one frame, so an event raised before that is not counted.
    explicit TimerRun(float levelTime) : scene(Settings(levelTime)) {
        scene.Load();
        scene.RunFrames(1);
        scene.Timer().OnTimesUp.AddListener([this] {
            ++timesUp;
            battleSecondsAtTimesUp = engine::Time::Current().GameTime() - startedAt;
        });
    }
    static BattleSettings Settings(float levelTime) {
        BattleSettings s;
        s.levelTime = levelTime;
        return s;
    }
    void Start() {
        startedAt = engine::Time::Current().GameTime();
        scene.World().StartLevel();
    }
    BattleScene scene;
    int timesUp = 0;
    double startedAt = 0.0;
    double battleSecondsAtTimesUp = 0.0;
};

TEST(LevelTimer, CountsOnlyDuringTheBattleAndRaisesTimesUpOnce) {
    struct Case {
        float levelTime;
        const char* before;
        double expectedBattleSeconds;  // negative: never
    };
    // The event comes when the shown whole seconds reach zero, with just under one second left: 90
    // s gives 89, 60.5 s gives 59.5. A level of 0.5 s shows 00:00 from the start and raises
    // nothing.
    const Case cases[] = {
        {90.0f, "01:30", 89.0},
        {60.5f, "01:00", 59.5},
        {125.0f, "02:05", 124.0},
        {0.5f, "00:00", -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelTime);
        TimerRun run(c.levelTime);
        run.scene.RunSeconds(3.0);
        EXPECT_EQ(run.scene.TimerLabelText(), c.before) << "the timer counted before the battle";
        EXPECT_FLOAT_EQ(run.scene.Timer().RemainingSeconds(), c.levelTime);

        run.Start();
        const bool raised = run.scene.Loop().RunUntil([&] { return run.timesUp > 0; }, c.levelTime + 5.0);

        if (c.expectedBattleSeconds < 0) {
            EXPECT_FALSE(raised);
            EXPECT_EQ(run.scene.TimerLabelText(), "00:00");
        } else {
            ASSERT_TRUE(raised);
            EXPECT_EQ(run.scene.TimerLabelText(), "00:00")
                << "the label turns to 00:00 in the frame of the event";
            EXPECT_NEAR(run.battleSecondsAtTimesUp, c.expectedBattleSeconds, 0.1);
            run.scene.RunSeconds(5.0);
            EXPECT_EQ(run.timesUp, 1);
        }
    }
}

TEST(LevelTimer, LabelFollowsTheRemainingTimeAfterEachFrame) {
    TimerRun run(125.0f);
    run.Start();
    run.scene.RunSeconds(0.5);
    // 125 - 0.5 leaves 124.5, shown as 02:04 because fractions are dropped; 65 s later 59.5 shows
    // as 00:59.
    EXPECT_EQ(run.scene.TimerLabelText(), "02:04");
    run.scene.RunSeconds(65.0);
    EXPECT_EQ(run.scene.TimerLabelText(), "00:59");
}

TEST(LevelTimer, StopsWhenTheLevelEndsOtherwise) {
    TimerRun run(10.0f);
    run.Start();
    run.scene.RunSeconds(3.0);
    for (auto* red : run.scene.Soldiers(ETeamSide::Up)) run.scene.Kill(*red);
    const float left = run.scene.Timer().RemainingSeconds();

    // About 7 of the 10 s are left, so these further 10 s would raise the event if the countdown
    // went on.
    run.scene.RunSeconds(10.0);

    EXPECT_EQ(run.timesUp, 0);
    EXPECT_FLOAT_EQ(run.scene.Timer().RemainingSeconds(), left);
}

TEST(LevelTimer, SetTimerChangesOnlyTheDisplay) {
    TimerRun run(30.0f);
    run.scene.Timer().SetTimer(3725);
    run.scene.RunFrames(1);
    EXPECT_EQ(run.scene.TimerLabelText(), "62:05");
    EXPECT_FLOAT_EQ(run.scene.Timer().RemainingSeconds(), 30.0f);
}

}  // namespace
}  // namespace game::testing
