/*
 * Checks what LevelReport says about a finished level: the cause, the counts, the stars, the
 * closing line and the level number. ReportedBattle adds the report to a battle scene through the
 * extraContent hook, loads it and starts the level, so each test begins in a running battle. The
 * tests then end that battle with contacts or elapsed time, or fire signals on the bus, and
 * compare the report with the world's status and level variable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/LevelReport.h"
#include "engine/di/SignalBus.h"
#include "tests/battle/BattleScene.h"
#include "vocabulary/Signals.h"
#include "vocabulary/UnitAssets.h"

namespace game::testing {
namespace {

using Cause = LevelReport::ECause;

// A battle scene with a level report over its castles.
struct ReportedBattle {
    // The third scene argument starts the level variable at 4, so a victory leaves 5 and a defeat
    // 4.
    explicit ReportedBattle(BattleSettings settings = {}, int blue = 3, int red = 2) : scene(settings, 5, 4) {
        scene.blueSoldiers = blue;
        scene.redSoldiers = red;
        // This runs inside Load(), after the standard content, when the castles it looks up
        // already exist. It fills in the report pointer, which stays null until then.
        scene.extraContent = [this](engine::Scene& content) {
            report = &content.CreateObject("LevelReport")
                          .AddBehaviour<LevelReport>(LevelReport::Authoring{
                              content.FindObject("CastleBlue", true)->GetBehaviour<CastleComponent>(),
                              content.FindObject("CastleRed", true)->GetBehaviour<CastleComponent>(),
                              &scene.LevelVariable()});
        };
        scene.Load();
        scene.RunFrames(2);
        // The level is started here, so soldiers or castles hit by a test fall in a running
        // battle.
        scene.World().StartLevel();
    }
    // The list is fetched once, before the first kill, and indexed unchecked: count must not
    // exceed the number of soldiers on that side.
    void Kill(ETeamSide side, int count) {
        auto soldiers = scene.Soldiers(side);
        for (int i = 0; i < count; ++i) scene.Kill(*soldiers[static_cast<std::size_t>(i)]);
    }

    BattleScene scene;
    LevelReport* report = nullptr;
};

TEST(LevelReport, NamesWhatDecidedTheLevelWithTheCounts) {
    struct Case {
        const char* name;
        std::function<void(ReportedBattle&)> end;
        Cause cause;
        bool won;
        int blue;
        int red;
        int stars;
        std::string line;
        // A default that the case list overrides once, with 0.5; the other cases finish well
        // before the 3 seconds are up or wait for them to pass.
        float levelTime = 3.0f;
    };
    // Counts start from 3 blue and 2 red. The stars follow the way of winning: 3 for the castle, 2
    // for beating the army, 1 for being ahead when time runs out, and 0 for each outcome that is
    // not a win.
    const Case cases[] = {
        {"the red castle falls",
         [](ReportedBattle& b) { b.scene.TouchCastle(b.scene.CastleRed(), "BluePetardMan"); },
         Cause::CastleFell, true, 3, 2, 3, "You brought the red castle down."},
        {"the blue castle falls after a loss of soldiers",
         [](ReportedBattle& b) {
             // One soldier falls first, so the report has to give the 2 still alive rather than
             // the 3 that started.
             b.Kill(ETeamSide::Down, 1);
             b.scene.TouchCastle(b.scene.CastleBlue(), "RedProjectile");
         },
         Cause::CastleFell, false, 2, 2, 0, "Your castle fell."},
        {"the red army is beaten", [](ReportedBattle& b) { b.Kill(ETeamSide::Up, 2); }, Cause::ArmyBeaten,
         true, 3, 0, 2, "The red army is beaten: 3 of your soldiers still stand."},
        {"the blue army is beaten", [](ReportedBattle& b) { b.Kill(ETeamSide::Down, 3); }, Cause::ArmyBeaten,
         false, 0, 2, 0, "Your army is beaten: 2 red soldiers still stand."},
        {"time runs out with more blue", [](ReportedBattle& b) { b.scene.RunSeconds(3.0); },
         Cause::TimeRanOut, true, 3, 2, 1, "Time ran out: your 3 soldiers against their 2."},
        {"time runs out even",
         [](ReportedBattle& b) {
             // This leaves 3 - 2 = 1 blue and 2 - 1 = 1 red. A tie when the time is up is not a
             // win and earns no stars.
             b.Kill(ETeamSide::Down, 2);
             b.Kill(ETeamSide::Up, 1);
             b.scene.RunSeconds(3.0);
         },
         Cause::TimeRanOut, false, 1, 1, 0, "Time ran out: your 1 soldier against their 1."},
        // The cause is the referee's, not read off the clock: in a level shorter than a second the
        // clock never counts, and an army beaten there was beaten.
        {"the blue army is beaten in a half-second level",
         [](ReportedBattle& b) { b.Kill(ETeamSide::Down, 3); }, Cause::ArmyBeaten, false, 0, 2, 0,
         "Your army is beaten: 2 red soldiers still stand.", 0.5f},
        {"the red army is beaten by the last blue soldier",
         [](ReportedBattle& b) {
             // Blue loses 2 of its 3 first, which leaves the battle running, and then red loses
             // both. The single survivor also tests the wording "still stands" instead of "still
             // stand".
             b.Kill(ETeamSide::Down, 2);
             b.Kill(ETeamSide::Up, 2);
         },
         Cause::ArmyBeaten, true, 1, 0, 2, "The red army is beaten: 1 of your soldiers still stands."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleSettings settings;
        settings.levelTime = c.levelTime;
        ReportedBattle battle(settings);
        // A fresh report names no cause, so the one compared below was set by this case's ending.
        ASSERT_EQ(battle.report->Cause(), Cause::None);
        c.end(battle);
        // Asserted before the report is read, since its figures are compared here as those of a
        // finished level.
        ASSERT_EQ(battle.scene.World().LevelStatus(), GameWorld::ELevelStatus::LevelFinished);
        EXPECT_EQ(battle.report->Cause(), c.cause);
        EXPECT_EQ(battle.report->Won(), c.won);
        EXPECT_EQ(battle.report->AliveBlue(), c.blue);
        EXPECT_EQ(battle.report->AliveRed(), c.red);
        EXPECT_EQ(battle.report->EndMessage(), c.line);
        EXPECT_EQ(battle.report->Stars(), c.stars);
        // The referee and the report agree on the outcome: a victory counted the level up.
        EXPECT_EQ(battle.scene.LevelVariable().Value(), c.won ? 5 : 4);
    }
}

// The player's shots, the red soldiers shots brought down and each side's fallen, the death that
// decided the level included (it is reported after the level's end); a new battle counts afresh.
TEST(LevelReport, CountsTheBattlesNumbers) {
    ReportedBattle battle({}, 4, 3);
    auto& bus = battle.scene.Bus();
    // Two blue shots and one red: ShotsBlue must leave out the red one and give 2.
    for (ETeamSide side : {ETeamSide::Down, ETeamSide::Down, ETeamSide::Up}) {
        WeaponShootSignal shot;
        shot.TeamSide = side;
        bus.Fire(shot);
    }
    // Announces a death on the bus without touching a soldier of the scene. The signal carries
    // plain pointers, so the soldiers and the projectile below have to live until Fire returns.
    const auto fall = [&bus](const Soldier& soldier, const IProjectile* by) {
        SoldierDeathSignal death;
        death.Soldier = &soldier;
        death.Projectile = by;
        bus.Fire(death);
    };
    const Soldier red(ETeamSide::Up);
    const Soldier blue(ETeamSide::Down);
    const Projectile stone;
    fall(red, &stone);
    fall(red, nullptr);  // a ship's blast
    fall(blue, &stone);
    EXPECT_EQ(battle.report->ShotsBlue(), 2);
    // A hit needs a red soldier and a projectile: the first death has both, the second has no
    // projectile, and the third is a blue soldier.
    EXPECT_EQ(battle.report->HitsBlue(), 1) << "a ship's blast is no hit";
    EXPECT_EQ(battle.report->Lost(ETeamSide::Down), 1);
    EXPECT_EQ(battle.report->Lost(ETeamSide::Up), 2);

    battle.Kill(ETeamSide::Up, 3);
    ASSERT_EQ(battle.scene.World().LevelStatus(), GameWorld::ELevelStatus::LevelFinished);
    // The 2 announced deaths and the 3 real ones make 5.
    EXPECT_EQ(battle.report->Lost(ETeamSide::Up), 5) << "the death that decided the level counts";
    // Hits stay at 1 although three more red soldiers fell, because Kill names just the layer in
    // its contact and no projectile. The singular "1 hit" is checked here, the plural of zero
    // after the restart.
    EXPECT_EQ(battle.report->Numbers(), "2 shots, 1 hit \u00b7 soldiers lost: yours 1, theirs 5");
    battle.scene.World().StartLevel();
    EXPECT_EQ(battle.report->Numbers(), "0 shots, 0 hits \u00b7 soldiers lost: yours 0, theirs 0");
}

TEST(LevelReport, ShowsTheLevelInPlayUntilTheNextOneStarts) {
    ReportedBattle battle;
    EXPECT_EQ(battle.report->LevelShown(), 4);
    battle.Kill(ETeamSide::Up, 2);
    // The victory has already raised the variable to 5, so the next check shows that the report
    // keeps its own number instead of reading the variable live.
    ASSERT_EQ(battle.scene.LevelVariable().Value(), 5);
    EXPECT_EQ(battle.report->LevelShown(), 4) << "under the victory popup the won level is still shown";
    battle.scene.World().StartLevel();
    EXPECT_EQ(battle.report->LevelShown(), 5);
    // No blue soldier was killed, so all 3 from the setup still count.
    EXPECT_EQ(battle.report->LiveSoldiers(ETeamSide::Down), 3);
    EXPECT_FALSE(battle.report->CastleFallen(ETeamSide::Up));
}

}  // namespace
}  // namespace game::testing
