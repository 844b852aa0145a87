// Shots that fire on their own: a blue weapon's automatic repetition and the bot's routine on red
// weapons, each only while the level runs.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "tests/units/WeaponsScene.h"
#include "units/weapons/WeaponAnimator.h"

namespace game::testing {
namespace {

// The direction comes from the body's velocity, so callers run a frame after the shot to let the
// physics step set it. Normalizing drops the speed, which these tests do not check.
engine::Vec2 FlightDirection(const ProjectileComponent* projectile) {
    return projectile->Owner().GetBehaviour<engine::Rigidbody2D>()->Velocity().Normalized();
}

// Both vectors should have length 1; the tolerance then allows an error of roughly 0.06 degrees.
void ExpectDirection(engine::Vec2 actual, engine::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

WeaponsConfig AutoShootConfig() {
    WeaponsConfig config;
    config.ballista.autoShoot = true;
    config.ballista.reloadTime = 1.0f;
    config.ballista.radiusMax = 2.0f;  // short flights keep the field tidy
    return config;
}

// The level is already running when a test body begins. The weapon stands at {0, -5}, the point
// every pull starts from.
class AutoShootTest : public ::testing::Test {
protected:
    AutoShootTest() : scene(AutoShootConfig()) {
        scene.Load([&](WeaponsScene& s) {
            weapon = &s.AddWeapon("Ballista", ETeamSide::Down, EWeaponType::Ballista, {0, -5});
        });
        scene.RunFrames(1);
        scene.StartLevel();
    }
    // Press, move and release fall in frames 0, 1 and 2, so three frames are needed to play the
    // gesture out. The shot leaves opposite to the pull: dragging from {0, -5} to {0, -7} fires
    // along {0, 1}.
    void Pull(engine::Vec2 to) {
        scene.Press(0, {0, -5});
        scene.Move(1, to);
        scene.Release(2, to);
        scene.RunFrames(3);
    }
    WeaponsScene scene;
    WeaponComponent* weapon = nullptr;
};

// The checks sit about 0.1 s either side of the 1 s reload: none new at 0.9 s, the second shot by
// 1.1 s, the third by 2.1 s. That margin keeps frame rounding from deciding the result.
TEST_F(AutoShootTest, ABlueWeaponRepeatsItsShotEveryReloadTimeUntilTheLevelEnds) {
    Pull({0, -7});
    EXPECT_EQ(scene.Shots().size(), 1u) << "the release fires at once";
    scene.RunSeconds(0.9);
    EXPECT_EQ(scene.Shots().size(), 1u);
    scene.RunSeconds(0.2);
    EXPECT_EQ(scene.Shots().size(), 2u);
    scene.RunSeconds(1.0);
    EXPECT_EQ(scene.Shots().size(), 3u);
    scene.RunFrames(1);
    ExpectDirection(FlightDirection(scene.Projectiles().back()), {0, 1});
    EXPECT_EQ(weapon->Owner().GetBehaviour<WeaponAnimator>()->CountOf(WeaponComponent::OnClickTriggerId), 3u)
        << "the press and each repetition";

    // Three seconds would hold about three more repetitions if the end of the level did not stop
    // them.
    scene.FinishLevel();
    scene.RunSeconds(3.0);
    EXPECT_EQ(scene.Shots().size(), 3u);
}

TEST_F(AutoShootTest, ANewReleaseReplacesTheDirectionAndTheRhythm) {
    Pull({0, -7});
    scene.RunSeconds(0.5);
    // The offset from the weapon is {-2, -2}, so the expected direction is {1, 1} normalized.
    Pull({-2, -7});  // aims up-right
    EXPECT_EQ(scene.Shots().size(), 2u);
    // A surviving first rhythm would fire about 0.5 s into this wait and make the count 3. The new
    // one is due a full reload after the second release.
    scene.RunSeconds(0.9);
    EXPECT_EQ(scene.Shots().size(), 2u) << "the first release's repetition is gone";
    scene.RunSeconds(0.2);
    ASSERT_EQ(scene.Shots().size(), 3u);
    scene.RunFrames(1);
    ExpectDirection(FlightDirection(scene.Projectiles().back()), engine::Vec2{1, 1}.Normalized());
}

TEST_F(AutoShootTest, HidingTheWeaponEndsThePendingRepetitionForGood) {
    Pull({0, -7});
    // Both waits are longer than two reloads. The first shows that a hidden weapon does not fire,
    // the second that showing it again does not resume the old repetition.
    weapon->Owner().SetActive(false);
    scene.RunSeconds(2.5);
    weapon->Owner().SetActive(true);
    scene.RunSeconds(2.5);
    EXPECT_EQ(scene.Shots().size(), 1u);
}

TEST(SingleShotTest, WithoutAutoShootABlueWeaponFiresOncePerRelease) {
    WeaponsScene scene;
    scene.Load([](WeaponsScene& s) {
        s.AddWeapon("Ballista", ETeamSide::Down, EWeaponType::Ballista, {0, -5});
    });
    scene.RunFrames(1);
    scene.StartLevel();
    scene.Press(0, {0, -5});
    scene.Release(2, {0, -7});
    // The wait first plays out the queued press and release, then leaves time for several 1 s
    // reloads, so a repetition could not go unnoticed.
    scene.RunSeconds(4.0);
    EXPECT_EQ(scene.Shots().size(), 1u);
}

// The radius limits 1 and 5 feed the distance bounds checked for the bot's first bolt, and the
// reload time feeds the 1.1 s expected between shots.
WeaponsConfig BotConfig(bool canControlRedWeapons = false) {
    WeaponsConfig config;
    config.ballista.reloadTime = 1.0f;
    config.ballista.radiusMin = 1.0f;
    config.ballista.radiusMax = 5.0f;
    config.canControlRedWeapons = canControlRedWeapons;
    return config;
}

class BotTest : public ::testing::Test {
protected:
    // Each test calls this itself because the configuration has to be known when the scene is
    // constructed. The level is left unstarted, so tests can look at the time before the battle.
    void Load(WeaponsConfig config, bool withTarget = true) {
        scene = std::make_unique<WeaponsScene>(config);
        scene->Load([&](WeaponsScene& s) {
            red = &s.AddWeapon("RedBallista", ETeamSide::Up, EWeaponType::Ballista, {0, 5});
            blue = &s.AddWeapon("BlueBallista", ETeamSide::Down, EWeaponType::Ballista, {0, -5});
            // These two are decoys created before the real target: one has the wrong colour in its
            // name, the other is inactive. AddTroop gives all troops the same data asset, so the
            // name is what tells the sides apart here.
            s.AddTroop("FormationRed", {-3, 3});
            s.AddTroop("FormationBlueHidden", {-3, -3}).SetActive(false);
            if (withTarget) target = &s.AddTroop("FormationBlue", {3, -5});
        });
        scene->RunFrames(1);
    }
    // Runs until `count` shots were fired (at most `seconds`), then one more frame for the physics step.
    double RunUntilShots(std::size_t count, double seconds) {
        // The count is the total since loading, not the number of additional shots. A timeout is
        // not reported as a failure, so callers check the count themselves. The returned time
        // leaves out the extra frame.
        double waited = 0.0;
        while (scene->Shots().size() < count && waited < seconds) {
            scene->RunFrames(1);
            waited += WeaponsScene::kFrame;
        }
        scene->RunFrames(1);
        return waited;
    }

    std::unique_ptr<WeaponsScene> scene;
    WeaponComponent* red = nullptr;
    WeaponComponent* blue = nullptr;
    engine::SceneObject* target = nullptr;
};

TEST_F(BotTest, NothingFiresBeforeTheLevelStarts) {
    Load(BotConfig());
    // The wait outlasts the hold-fire time, so a bot that started too early would have shot. The
    // routine count also rules out one that is running but still waiting.
    scene->RunSeconds(WeaponComponent::BotHoldFireSeconds + 1.0);
    EXPECT_TRUE(scene->Shots().empty());
    EXPECT_EQ(red->RoutineCount(), 0u);
}

TEST_F(BotTest, TheBotHoldsFireUntilThePlayersFirstShot) {
    Load(BotConfig());
    scene->StartLevel();
    scene->RunSeconds(1.0);
    EXPECT_TRUE(scene->Shots().empty()) << "the player has not shot yet";
    // Calling the routine directly skips the pointer input, and the shot is counted before another
    // frame runs.
    blue->CallShootRoutine({0, 1});
    ASSERT_EQ(scene->Shots().size(), 1u);
    const double reply = RunUntilShots(2, 1.0);
    EXPECT_NEAR(reply, 0.1, 0.045) << "the bot answers the first shot (seen at the next frame)";
    ASSERT_EQ(scene->Shots().size(), 2u);
    // The red weapon at {0, 5} aims at the troop at {3, -5}, which gives {3, -10} before
    // normalizing.
    ExpectDirection(FlightDirection(scene->Projectiles().back()), engine::Vec2{3, -10}.Normalized());
}

TEST_F(BotTest, TheBotFiresFirstAtTheBlueTroopThenAtItWhereItIsNow) {
    Load(BotConfig());
    scene->StartLevel();
    const double first = RunUntilShots(1, 5.0);
    EXPECT_NEAR(first, WeaponComponent::BotHoldFireSeconds + 0.1, 0.021)
        << "with no shot of the player's the bot holds fire for a few seconds";
    ASSERT_EQ(scene->Shots().size(), 1u);
    EXPECT_EQ(scene->Shots()[0], &scene->ballista);
    EXPECT_EQ(red->BotTarget(), target) << "the first active troop named Blue";
    auto* firstBolt = scene->Projectiles().back();
    ExpectDirection(FlightDirection(firstBolt), engine::Vec2{3, -10}.Normalized());
    // With the configured limits the distance must lie between 3.5 and 13.125; the small margins
    // absorb float rounding.
    EXPECT_GE(firstBolt->Distance(), 1.0f * 3.5f - 1e-4f);
    EXPECT_LE(firstBolt->Distance(), 0.75f * 5.0f * 3.5f + 1e-4f)
        << "the first range is drawn from 3/4 of the maximum";
    EXPECT_NEAR(firstBolt->Owner().Rotation(), 90.0f, 1e-3f) << "never aimed: the angle is still 0";

    // The troop moves between the shots. From {0, 5} the new aim is {-4, -10}, while a remembered
    // position would still give {3, -10}.
    target->SetPosition({-4, -5, 0});
    const double second = RunUntilShots(2, 2.0);
    EXPECT_NEAR(second, 1.1, 0.05) << "reload time plus the 0.1 s before each shot";
    ASSERT_EQ(scene->Shots().size(), 2u);
    ExpectDirection(FlightDirection(scene->Projectiles().back()), engine::Vec2{-4, -10}.Normalized());

    scene->FinishLevel();
    // At about 1.1 s per shot, a bot that kept going would fire at least twice in this time.
    scene->RunSeconds(3.0);
    EXPECT_EQ(scene->Shots().size(), 2u) << "the bot stops with the level";
    EXPECT_EQ(red->RoutineCount(), 0u);
}

TEST_F(BotTest, ABotWithoutABlueTroopFiresOnceAndStops) {
    Load(BotConfig(), false);
    scene->StartLevel();
    RunUntilShots(1, 5.0);
    ASSERT_EQ(scene->Shots().size(), 1u);
    ExpectDirection(FlightDirection(scene->Projectiles().back()), {0, 1});  // nothing to aim at: straight on
    // This covers more than three firing periods, and the routine count of 0 shows that the bot
    // has ended rather than gone on waiting for a troop.
    scene->RunSeconds(4.0);
    EXPECT_EQ(scene->Shots().size(), 1u);
    EXPECT_EQ(red->BotTarget(), nullptr);
    EXPECT_EQ(red->RoutineCount(), 0u);
}

TEST_F(BotTest, TheBotStillShootsAtTheTroopWhenThePlayerMayAimRedWeapons) {
    Load(BotConfig(true));
    scene->StartLevel();
    RunUntilShots(1, 5.0);
    ExpectDirection(FlightDirection(scene->Projectiles().back()), engine::Vec2{3, -10}.Normalized());
    // Moving the troop again checks that the second shot follows it with this setting on too,
    // instead of repeating the first direction.
    target->SetPosition({-4, -5, 0});
    RunUntilShots(2, 2.0);
    ASSERT_EQ(scene->Shots().size(), 2u);
    ExpectDirection(FlightDirection(scene->Projectiles().back()), engine::Vec2{-4, -10}.Normalized());
}

TEST_F(BotTest, BlueWeaponsHaveNoBot) {
    Load(BotConfig());
    // With the red weapon gone, any shot would have to come from the blue one. The red pointer
    // must not be used after this.
    scene->Scene().Destroy(red->Owner());
    scene->RunFrames(1);
    scene->StartLevel();
    scene->RunSeconds(WeaponComponent::BotHoldFireSeconds + 1.0);
    EXPECT_TRUE(scene->Shots().empty());
}

}  // namespace
}  // namespace game::testing
