/*
 * Plays battles to their end and checks who won and when. The outcome is read from two places: the
 * level status, and the level number, which rises by one on a victory and stays put on a defeat. A
 * level can end through the death of a side's last soldier, a castle touched by the enemy's
 * colour, or the timer, and the first of these settles it. Time is virtual, so the waits cost no
 * real seconds, but StartLevel() must be called before deaths and touches count towards an
 * outcome.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/di/SignalBus.h"
#include "tests/battle/BattleScene.h"

namespace game::testing {
namespace {

using Status = GameWorld::ELevelStatus;

void KillAll(BattleScene& scene, ETeamSide side) {
    for (auto* soldier : scene.Soldiers(side)) scene.Kill(*soldier);
}

TEST(GameWorldOutcome, TimeUpComparesLivingSoldiers) {
    struct Case {
        const char* name;
        int blue;
        int red;
        int blueDead;
        int redDead;
        bool victory;
    };
    // Blue needs strictly more living soldiers to win when time is up, so a tie is a defeat. With
    // 3 on each side, 2 blue and 1 red deaths leave 1 against 2, a defeat; a single red death
    // leaves 3 against 2, a victory.
    const Case cases[] = {
        {"equal counts", 2, 2, 0, 0, false},
        {"none alive on either side", 0, 0, 0, 0, false},
        {"one more blue", 3, 2, 0, 0, true},
        {"one more red", 2, 3, 0, 0, false},
        {"deaths decide the count", 3, 3, 2, 1, false},
        {"a dead red soldier tips the count", 3, 3, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleSettings settings;
        settings.levelTime = 3.0f;
        // Starting at level 4 makes the result easy to read: 5 after a victory, 4 after a defeat.
        BattleScene scene(settings, 5, 4);
        scene.blueSoldiers = c.blue;
        scene.redSoldiers = c.red;
        scene.Load();
        scene.RunFrames(2);
        scene.World().StartLevel();
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.blueDead); ++i)
            scene.Kill(*scene.Soldiers(ETeamSide::Down)[i]);
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.redDead); ++i)
            scene.Kill(*scene.Soldiers(ETeamSide::Up)[i]);
        // No case kills a whole side, and an army that is empty from the start loses nobody, so
        // the level must still be running here. Otherwise the result below would not come from the
        // timer.
        ASSERT_EQ(scene.World().LevelStatus(), Status::LevelStarted);

        scene.RunSeconds(2.5);

        EXPECT_EQ(scene.World().LevelStatus(), Status::LevelFinished);
        EXPECT_EQ(scene.LevelVariable().Value(), c.victory ? 5 : 4);
    }
}

TEST(GameWorldOutcome, LastRedSoldierDyingWinsAtOnceAndLaterDeathsChangeNothing) {
    BattleScene scene;
    scene.Load();
    scene.RunFrames(2);
    scene.World().StartLevel();

    auto red = scene.Soldiers(ETeamSide::Up);
    scene.Kill(*red[0]);
    EXPECT_EQ(scene.World().LevelStatus(), Status::LevelStarted);
    scene.Kill(*red[1]);
    EXPECT_EQ(scene.World().LevelStatus(), Status::LevelFinished);
    EXPECT_EQ(scene.LevelVariable().Value(), 2);

    // Once the level is finished, neither the death of the whole blue side nor a touch on either
    // castle may change the result. The red castle does not even count as fallen, because the
    // touch came too late.
    KillAll(scene, ETeamSide::Down);
    scene.TouchCastle(scene.CastleRed(), "BluePetardMan");
    scene.TouchCastle(scene.CastleBlue(), "RedProjectile");
    EXPECT_EQ(scene.LevelVariable().Value(), 2);
    EXPECT_FALSE(scene.CastleRed().HasFallen());
}

TEST(GameWorldOutcome, LastBlueSoldierDyingLosesWithoutRaisingTheLevel) {
    BattleScene scene(BattleSettings{}, 5, 3);
    scene.Load();
    scene.RunFrames(2);
    scene.World().StartLevel();

    KillAll(scene, ETeamSide::Down);

    EXPECT_EQ(scene.World().LevelStatus(), Status::LevelFinished);
    EXPECT_EQ(scene.LevelVariable().Value(), 3);
}

// The live count follows soldiers as they die, hide, come back and are destroyed, and only a
// death can end the level early: a side emptied otherwise waits for the timer.
TEST(GameWorldOutcome, LiveCountFollowsSoldiersThatLeaveAndReturn) {
    BattleSettings settings;
    settings.levelTime = 3.0f;
    BattleScene scene(settings, 5, 4);
    scene.blueSoldiers = 3;
    scene.redSoldiers = 3;
    scene.Load();
    scene.RunFrames(2);
    scene.World().StartLevel();
    // Both lists are taken once, while everyone is alive and visible, so the indexes below keep
    // meaning the same soldiers as they are hidden, killed or shown again.
    const auto blue = scene.Soldiers(ETeamSide::Down);
    const auto red = scene.Soldiers(ETeamSide::Up);
    auto counts = [&] {
        return std::pair{scene.World().CountLiveSoldiers(ETeamSide::Down),
                         scene.World().CountLiveSoldiers(ETeamSide::Up)};
    };
    ASSERT_EQ(counts(), std::pair(3, 3));

    blue[0]->Owner().SetActive(false);
    EXPECT_EQ(counts(), std::pair(2, 3)) << "a hidden soldier is not in the count";
    blue[0]->Owner().SetActive(true);
    EXPECT_EQ(counts(), std::pair(3, 3)) << "shown again, it is back";

    scene.Kill(*blue[1]);
    // The second contact hits a soldier who is already dead. If it were counted again, blue would
    // drop from 3 to 1 instead of 2.
    scene.Kill(*blue[1]);
    EXPECT_EQ(counts(), std::pair(2, 3)) << "a soldier dies once";
    blue[1]->Owner().SetActive(false);
    blue[1]->Owner().SetActive(true);
    EXPECT_EQ(counts(), std::pair(2, 3)) << "a dead soldier shown again stays out of the count";

    // The red[0] pointer must not be used after this, as the list is not refreshed; the steps
    // below go on with red[1] and red[2]. A frame is run before the count is read.
    scene.Scene().Destroy(red[0]->Owner());
    scene.RunFrames(1);
    EXPECT_EQ(counts(), std::pair(2, 2)) << "a destroyed soldier leaves the count";
    red[1]->Owner().SetActive(false);
    red[2]->Owner().SetActive(false);
    EXPECT_EQ(counts(), std::pair(2, 0));
    EXPECT_EQ(scene.World().LevelStatus(), Status::LevelStarted) << "no red soldier died";

    // Red stands at 0, but none of its soldiers died, so the level runs on until the timer
    // compares 2 blue against 0 red and raises the level from 4 to 5.
    scene.RunSeconds(2.5);
    EXPECT_EQ(scene.World().LevelStatus(), Status::LevelFinished);
    EXPECT_EQ(scene.LevelVariable().Value(), 5) << "time up with more blue soldiers left";
}

TEST(GameWorldOutcome, EveryLoadCountsItsOwnSoldiers) {
    BattleScene scene(BattleSettings{}, 5, 1);
    scene.blueSoldiers = 3;
    scene.Load();
    scene.RunFrames(2);
    scene.World().StartLevel();
    // Leaves the first load with 2 living blue soldiers, so a count carried over into the second
    // load would differ from the 3 expected there.
    scene.Kill(*scene.Soldiers(ETeamSide::Down)[0]);

    scene.Load();
    scene.RunFrames(2);
    EXPECT_EQ(scene.World().CountLiveSoldiers(ETeamSide::Down), 3);
    EXPECT_EQ(scene.World().CountLiveSoldiers(ETeamSide::Up), 2);
}

TEST(GameWorldOutcome, CastlesFallOnlyToTheEnemyColourDuringTheBattle) {
    struct Case {
        const char* name;
        bool red;
        const char* layer;
        bool started;
        Status status;
        int level;
    };
    // A castle falls to a layer name that begins with the other side's colour in the exact
    // spelling, and only while the level is running. Level 1 becomes 2 when the red castle falls
    // and stays 1 when the blue one does.
    const Case cases[] = {
        {"red castle reached by blue", true, "BluePetardMan", true, Status::LevelFinished, 2},
        {"blue castle reached by red", false, "RedProjectile", true, Status::LevelFinished, 1},
        {"own colour is harmless", true, "RedProjectile", true, Status::LevelStarted, 1},
        {"case matters", true, "bluePetardMan", true, Status::LevelStarted, 1},
        {"before the battle", true, "BluePetardMan", false, Status::Initial, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleScene scene;
        scene.Load();
        scene.RunFrames(2);
        if (c.started) scene.World().StartLevel();
        scene.TouchCastle(c.red ? scene.CastleRed() : scene.CastleBlue(), c.layer);
        EXPECT_EQ(scene.World().LevelStatus(), c.status);
        EXPECT_EQ(scene.LevelVariable().Value(), c.level);
    }
}

TEST(GameWorldOutcome, LevelNumberBelowOneReadsAsOneAtTheNextLoad) {
    // Zero and a negative number are both raised to 1 during Load() itself; no frame has to run
    // first.
    for (int stored : {0, -3}) {
        BattleScene scene(BattleSettings{}, 5, stored);
        scene.Load();
        EXPECT_EQ(scene.LevelVariable().Value(), 1) << stored;
    }
}

TEST(GameWorldOutcome, LevelNumberOutlivesASceneReload) {
    BattleScene scene(BattleSettings{}, 5, 1);
    scene.Load();
    scene.RunFrames(2);
    scene.World().StartLevel();
    KillAll(scene, ETeamSide::Up);
    ASSERT_EQ(scene.LevelVariable().Value(), 2);

    // The level number lives in the BattleScene and not in the loaded scene's content, so the 2
    // won above survives while the status goes back to Initial.
    scene.Load();
    EXPECT_EQ(scene.World().LevelStatus(), Status::Initial);
    EXPECT_EQ(scene.LevelVariable().Value(), 2);
}

TEST(GameWorldOutcome, OutcomePopupComesAfterTheConfiguredWait) {
    for (bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "victory" : "defeat");
        BattleSettings settings;
        settings.waitFinishedLevelPopup = 2.0f;
        BattleScene scene(settings);
        scene.Load();
        scene.RunFrames(2);
        scene.World().StartLevel();
        KillAll(scene, victory ? ETeamSide::Up : ETeamSide::Down);
        const char* popup =
            victory ? UIViewsController::VictoryPopupName : UIViewsController::DefeatPopupName;

        // The two checks stand on either side of the configured 2 seconds, at 1.8 and 2.2 after
        // the deciding death. The setting differs from the default of 1 second, with which the
        // popup would already be up at the first check.
        scene.RunSeconds(1.8);
        EXPECT_FALSE(scene.Views().IsPopupShown(popup));
        scene.RunSeconds(0.4);
        EXPECT_TRUE(scene.Views().IsPopupShown(popup));
    }
}

}  // namespace
}  // namespace game::testing
