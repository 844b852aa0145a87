#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/LevelReport.h"
#include "tests/battle/BattleScene.h"

namespace game::testing {
namespace {

using Cause = LevelReport::ECause;

// A battle scene with a level report over its castles.
struct ReportedBattle {
    explicit ReportedBattle(BattleSettings settings = {}, int blue = 3, int red = 2) : scene(settings, 5, 4) {
        scene.blueSoldiers = blue;
        scene.redSoldiers = red;
        scene.extraContent = [this](engine::Scene& content) {
            report = &content.CreateObject("LevelReport")
                          .AddBehaviour<LevelReport>(LevelReport::Authoring{
                              content.FindObject("CastleBlue", true)->GetBehaviour<CastleComponent>(),
                              content.FindObject("CastleRed", true)->GetBehaviour<CastleComponent>(),
                              &scene.LevelVariable()});
        };
        scene.Load();
        scene.RunFrames(2);
        scene.World().StartLevel();
    }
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
        std::string line;
        float levelTime = 3.0f;
    };
    const Case cases[] = {
        {"the red castle falls",
         [](ReportedBattle& b) { b.scene.TouchCastle(b.scene.CastleRed(), "BluePetardMan"); },
         Cause::CastleFell, true, 3, 2, "The red castle fell."},
        {"the blue castle falls after a loss of soldiers",
         [](ReportedBattle& b) {
             b.Kill(ETeamSide::Down, 1);
             b.scene.TouchCastle(b.scene.CastleBlue(), "RedProjectile");
         },
         Cause::CastleFell, false, 2, 2, "The blue castle fell."},
        {"the red army is beaten", [](ReportedBattle& b) { b.Kill(ETeamSide::Up, 2); }, Cause::ArmyBeaten,
         true, 3, 0, "The red army was beaten, 3 soldiers left standing."},
        {"the blue army is beaten", [](ReportedBattle& b) { b.Kill(ETeamSide::Down, 3); }, Cause::ArmyBeaten,
         false, 0, 2, "The blue army was beaten, 2 soldiers left standing."},
        {"time runs out with more blue", [](ReportedBattle& b) { b.scene.RunSeconds(3.0); },
         Cause::TimeRanOut, true, 3, 2, "Time ran out: 3 soldiers against 2."},
        {"time runs out even",
         [](ReportedBattle& b) {
             b.Kill(ETeamSide::Down, 2);
             b.Kill(ETeamSide::Up, 1);
             b.scene.RunSeconds(3.0);
         },
         Cause::TimeRanOut, false, 1, 1, "Time ran out: 1 soldier against 1."},
        // The cause is the referee's, not read off the clock: in a level shorter than a second the
        // clock never counts, and an army beaten there was beaten.
        {"the blue army is beaten in a half-second level",
         [](ReportedBattle& b) { b.Kill(ETeamSide::Down, 3); }, Cause::ArmyBeaten, false, 0, 2,
         "The blue army was beaten, 2 soldiers left standing.", 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleSettings settings;
        settings.levelTime = c.levelTime;
        ReportedBattle battle(settings);
        ASSERT_EQ(battle.report->Cause(), Cause::None);
        c.end(battle);
        ASSERT_EQ(battle.scene.World().LevelStatus(), GameWorld::ELevelStatus::LevelFinished);
        EXPECT_EQ(battle.report->Cause(), c.cause);
        EXPECT_EQ(battle.report->Won(), c.won);
        EXPECT_EQ(battle.report->AliveBlue(), c.blue);
        EXPECT_EQ(battle.report->AliveRed(), c.red);
        EXPECT_EQ(battle.report->Describe(), c.line);
        // The referee and the report agree on the outcome: a victory counted the level up.
        EXPECT_EQ(battle.scene.LevelVariable().Value(), c.won ? 5 : 4);
    }
}

TEST(LevelReport, ShowsTheLevelInPlayUntilTheNextOneStarts) {
    ReportedBattle battle;
    EXPECT_EQ(battle.report->LevelShown(), 4);
    battle.Kill(ETeamSide::Up, 2);
    ASSERT_EQ(battle.scene.LevelVariable().Value(), 5);
    EXPECT_EQ(battle.report->LevelShown(), 4) << "under the victory popup the won level is still shown";
    battle.scene.World().StartLevel();
    EXPECT_EQ(battle.report->LevelShown(), 5);
    EXPECT_EQ(battle.report->LiveSoldiers(ETeamSide::Down), 3);
    EXPECT_FALSE(battle.report->CastleFallen(ETeamSide::Up));
}

}  // namespace
}  // namespace game::testing
