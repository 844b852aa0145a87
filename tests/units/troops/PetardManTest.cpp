/*
 * Runs petard men through a whole scene: each picks the opposing castle, waits hidden until its
 * icon unit is selected, then runs to the castle's position within the configured path time. The
 * tests set the scene's fields first, then load it, start the level and show the petard men,
 * because loading reads those fields and the run begins only on showing. Contacts decide the rest:
 * touching the enemy castle brings it down and wins, while an enemy body on the way kills the
 * runner. The last test checks that the template makers reject inconsistent settings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/di/SignalBus.h"
#include "tests/units/troops/TroopsScene.h"
#include "units/troops/TroopTemplates.h"
#include "vocabulary/Signals.h"

namespace troops_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using game::ETeamSide;
using Status = game::GameWorld::ELevelStatus;

constexpr float kTolerance = 1e-3f;

// The castles are created in both orders for both sides, so a petard man that took its target from
// scene order instead of from its team would fail two of the four cases.
TEST(PetardMan, RunsAtTheEnemyCastleWhateverTheCastlesOrderInTheScene) {
    struct Case {
        const char* name;
        ETeamSide side;
        bool redCastleFirst;
    };
    for (const Case c : {Case{"blue, blue castle first", ETeamSide::Down, false},
                         Case{"blue, red castle first", ETeamSide::Down, true},
                         Case{"red, blue castle first", ETeamSide::Up, false},
                         Case{"red, red castle first", ETeamSide::Up, true}}) {
        SCOPED_TRACE(c.name);
        TroopsScene scene(TroopSettings{2.0f});
        scene.redCastleFirst = c.redCastleFirst;
        // Beside the castles' line, so it meets nothing on its way.
        scene.petardMen = {{c.side, {3.0f, 0.0f, 0.0f}}};
        scene.Load();
        auto* petard = scene.PetardMen().front();
        EXPECT_EQ(petard->CastleComponentBlue(), &scene.CastleBlue());
        EXPECT_EQ(petard->CastleComponentRed(), &scene.CastleRed());
        // Down is the blue side, so its target is the red castle, and the other way round for Up.
        auto& target = c.side == ETeamSide::Down ? scene.CastleRed() : scene.CastleBlue();
        EXPECT_EQ(petard->TargetCastle(), &target);

        // The castles are already assigned at this point, but the petard man's parent object is
        // still inactive, so a second of simulation must not set it off.
        scene.RunSeconds(1.0);
        EXPECT_FALSE(petard->IsRunning()) << "an authored-inactive petard man waits to be shown";
        // Copied by value before the castle is moved below, so it still holds the spot the run was
        // aimed at.
        const Vec3 goal = target.Owner().Position();
        scene.StartLevel();
        scene.ShowPetardMen();
        EXPECT_TRUE(petard->IsRunning());
        // Moved aside once the run has set off, so it ends where the castle stood without touching it.
        target.Owner().SetPosition(target.Owner().Position() + Vec3{6.0f, 0.0f, 0.0f});
        // The run is configured to last 2 seconds. One second in, it must have left its start at
        // (3, 0) by more than one unit; a further 1.02 seconds brings the total to 2.02, just past
        // the end.
        scene.RunSeconds(1.0);
        const Vec3 halfway = petard->Owner().Position();
        EXPECT_GT(Vec2::Distance(halfway.XY(), {3.0f, 0.0f}), 1.0f);
        scene.RunSeconds(1.02);
        EXPECT_NEAR(petard->Owner().Position().x, goal.x, kTolerance);
        EXPECT_NEAR(petard->Owner().Position().y, goal.y, kTolerance);
        EXPECT_FALSE(petard->WasDied());
    }
}

// The castle moves twice, once before the petard man is shown and once after. Only the first move
// may count: the run ends at (8, 7), which shows that the goal is read when the run sets off,
// neither at load nor on every frame.
TEST(PetardMan, HeadsForWhereTheCastleStoodWhenItSetOff) {
    TroopsScene scene(TroopSettings{2.0f});
    scene.petardMen = {{ETeamSide::Down, {5.0f, -3.0f, 0.0f}}};
    scene.Load();
    scene.StartLevel();
    auto& castle = scene.CastleRed().Owner();
    castle.SetPosition({8.0f, 7.0f, 0.0f});
    scene.ShowPetardMen();
    castle.SetPosition({-8.0f, 7.0f, 0.0f});
    scene.RunSeconds(2.02);
    const Vec3 at = scene.PetardMen().front()->Owner().Position();
    EXPECT_NEAR(at.x, 8.0f, kTolerance);
    EXPECT_NEAR(at.y, 7.0f, kTolerance);
}

// Follows the winning path through real physics contacts. The run takes 2 seconds, so 2.5 leaves
// time for the touch at the castle to be handled. Level number 2 marks the victory, whereas a
// defeat leaves the number at 1.
TEST(PetardMan, ReachingTheRedCastleWinsTheLevel) {
    TroopsScene scene(TroopSettings{2.0f});
    scene.petardMen = {{ETeamSide::Down, {0.0f, 0.0f, 0.0f}}};
    // The formations stand aside so the run meets only the castle.
    scene.blueSpawn = {-4.0f, -4.0f, 0.0f};
    scene.redSpawn = {-4.0f, 4.0f, 0.0f};
    scene.Load();
    scene.SpawnFormations();
    scene.RunFrames(1);
    scene.StartLevel();
    scene.ShowPetardMen();
    scene.RunSeconds(2.5);

    EXPECT_TRUE(scene.CastleRed().HasFallen());
    EXPECT_FALSE(scene.CastleBlue().HasFallen());
    EXPECT_EQ(scene.Status(), Status::LevelFinished);
    EXPECT_EQ(scene.LevelNumber(), 2) << "a victory";
    EXPECT_TRUE(scene.Log().HasFragment("PetardMan.OnContactBegin2D [CastleRed]"));
    EXPECT_TRUE(scene.PetardMen().front()->WasDied()) << "it dies at the castle it brought down";
}

TEST(PetardMan, AnEnemyOnTheWayKillsItAndEndsItsRun) {
    TroopsScene scene(TroopSettings{2.0f});
    scene.petardMen = {{ETeamSide::Down, {0.0f, -3.0f, 0.0f}}};
    scene.blueSpawn = {-4.0f, -4.0f, 0.0f};
    scene.redSpawn = {-4.0f, 4.0f, 0.0f};
    scene.Load();
    // Declared before the connection, so the list outlives the connection object whose handler
    // writes to it.
    std::vector<ETeamSide> deaths;
    auto connection = scene.Bus().Connect<game::SoldierDeathSignal>(
        [&](const game::SoldierDeathSignal& s) { deaths.push_back(s.Soldier->TeamSide()); });
    scene.SpawnFormations();
    scene.RunFrames(1);
    scene.StartLevel();
    scene.ShowPetardMen();
    // The bolt starts 5 units above the petard man and falls at 8 units per second, so it would
    // cover the gap alone in 0.625 seconds. The 0.8 seconds simulated below are therefore enough
    // for them to meet before the 2-second run is over.
    scene.AddMovingBody("Bolt", TroopsScene::kRedProjectileLayer, {0.0f, 2.0f}, {0.0f, -8.0f});
    scene.RunSeconds(0.8);

    auto* petard = scene.PetardMen().front();
    EXPECT_TRUE(petard->WasDied());
    EXPECT_EQ(deaths, std::vector<ETeamSide>{ETeamSide::Down});
    EXPECT_FALSE(petard->IsRunning());
    // Lasts as long as a complete run, so a runner that kept moving after its death would reach
    // the castle here and fail the checks below.
    scene.RunSeconds(2.0);
    EXPECT_LT(petard->Owner().Position().y, 4.0f) << "it stopped short of the castle";
    EXPECT_FALSE(scene.CastleRed().HasFallen()) << "a dead petard man brings no castle down";
    EXPECT_TRUE(scene.Log().HasFragment("PetardMan.OnContactBegin2D [Bolt]"));
}

// Blue has one formation soldier and one shown petard man. Killing the soldier must leave the
// level running, and only the petard man's death may end it as a defeat.
TEST(PetardMan, CountsAmongTheLivingOnlyOnceShown) {
    TroopsScene scene;
    scene.petardMen = {{ETeamSide::Down, {3.0f, -3.0f, 0.0f}}};
    scene.blueOffsets = {{0.0f, 0.0f}};
    scene.Load();
    scene.SpawnFormations();
    scene.RunFrames(1);
    scene.StartLevel();
    scene.ShowPetardMen();
    auto& soldier =
        *scene.Formation(ETeamSide::Down)->Owner().Child(0)->GetBehaviour<game::SoldierComponent>();
    // Only the layer name is filled in: an enemy colour is enough to kill, so the same contact
    // serves for both units without a colliding object.
    engine::Contact2D contact;
    contact.otherLayerName = "Red";
    soldier.OnContactBegin2D(contact);
    EXPECT_EQ(scene.Status(), Status::LevelStarted) << "the shown petard man still fights for blue";
    scene.PetardMen().front()->OnContactBegin2D(contact);
    EXPECT_EQ(scene.Status(), Status::LevelFinished);
    EXPECT_EQ(scene.LevelNumber(), 1) << "a defeat";
}

TEST(FormationTemplates, RefuseMisconfiguredUnits) {
    const game::Soldier blue{ETeamSide::Down};
    const game::Troop blueTroop{ETeamSide::Down};
    const game::Troop redTroop{ETeamSide::Up};
    // A valid blue setup that serves as the baseline. Since it builds without throwing, each
    // exception below can be put down to the one field that was changed.
    game::TroopFormationTemplateSettings good;
    good.troop = &blueTroop;
    good.soldier = &blue;
    good.offsets = {{0.0f, 0.0f}};
    good.layerName = "BlueSoldiers";
    EXPECT_NO_THROW(game::MakeTroopFormationTemplate(good));

    // Works on a copy, so a broken field never carries over into the next check.
    auto broken = [&](auto change) {
        auto settings = good;
        change(settings);
        return settings;
    };
    using S = game::TroopFormationTemplateSettings;
    EXPECT_THROW(game::MakeTroopFormationTemplate(broken([](S& s) { s.troop = nullptr; })),
                 std::invalid_argument);
    EXPECT_THROW(game::MakeTroopFormationTemplate(broken([](S& s) { s.soldier = nullptr; })),
                 std::invalid_argument);
    // A red troop with a blue soldier: both pointers are valid, but their sides disagree.
    EXPECT_THROW(game::MakeTroopFormationTemplate(broken([&](S& s) { s.troop = &redTroop; })),
                 std::invalid_argument);
    EXPECT_THROW(game::MakeTroopFormationTemplate(broken([](S& s) { s.offsets.clear(); })),
                 std::invalid_argument);
    // The layer name has to carry the colour of the unit's side, so a blue formation on a red
    // layer is refused.
    EXPECT_THROW(game::MakeTroopFormationTemplate(broken([](S& s) { s.layerName = "RedSoldiers"; })),
                 std::invalid_argument);

    game::PetardManTemplateSettings petard;
    petard.soldier = &blue;
    petard.layerName = "RedPetards";
    EXPECT_THROW(game::MakePetardManTemplate(petard), std::invalid_argument);
    // The layer now has blue's colour, which leaves the null soldier as the only thing to refuse.
    petard.soldier = nullptr;
    petard.layerName = "Blue";
    EXPECT_THROW(game::MakePetardManTemplate(petard), std::invalid_argument);
}

}  // namespace
}  // namespace troops_test
