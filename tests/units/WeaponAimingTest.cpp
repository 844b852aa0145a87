// Aiming a weapon by pulling it with the pointer, and what a release fires.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "modules/analytics/framework/LogChannels.h"
#include "tests/units/WeaponsScene.h"
#include "units/SoldierComponent.h"
#include "units/weapons/WeaponAnimator.h"
#include "units/weapons/WeaponTemplates.h"

namespace game::testing {
namespace {

using MirelModules::Analytics::MirelDebug;

// The direction is meaningful only after a physics step has turned the launch force into velocity;
// before that there is nothing to normalise.
engine::Vec2 FlightDirection(const ProjectileComponent& projectile) {
    return projectile.Owner().GetBehaviour<engine::Rigidbody2D>()->Velocity().Normalized();
}

// Holds one weapon in a loaded scene; the pointer stays null until LoadWith or the test's own Load
// sets it. Derived fixtures change the weapons' settings through the constructor, because the
// configuration must be known before the scene is built.
class WeaponAimingTest : public ::testing::Test {
protected:
    explicit WeaponAimingTest(WeaponsConfig config = {}) : scene(config) {}

    // Leaves the level unstarted, so a test that expects shots must call StartLevel itself.
    void LoadWith(ETeamSide side, EWeaponType type, engine::Vec2 at) {
        scene.Load([&](WeaponsScene& s) { weapon = &s.AddWeapon("Weapon", side, type, at); });
        scene.RunFrames(1);  // the weapons' first frame
    }
    // Press on `from`, drag to `to` over three frames, release there; runs until the shot has had its
    // physics step.
    void Pull(engine::Vec2 from, engine::Vec2 to) {
        // All four events are queued before any frame runs, so their offsets count from the same
        // frame. Five frames cover offsets 0 to 4, which leaves one frame after the release at 3.
        scene.Press(0, from);
        scene.Move(1, (from + to) * 0.5f);
        scene.Move(2, to);
        scene.Release(3, to);
        scene.RunFrames(5);
    }
    WeaponAnimator& Animator() const { return *weapon->Owner().GetBehaviour<WeaponAnimator>(); }
    engine::SceneObject& Arrow() const { return *weapon->Owner().FindChild("Arrow"); }
    engine::SceneObject& Marker() const { return *weapon->Owner().FindChild("DamageArea"); }

    WeaponsScene scene;
    WeaponComponent* weapon = nullptr;
};

// Follows one shot in two halves, first the aim while the pointer is held, then what the release
// leaves behind.
TEST_F(WeaponAimingTest, PullingABlueBallistaDownFiresOneBoltUpTheFieldAsFarAsThePull) {
    LoadWith(ETeamSide::Down, EWeaponType::Ballista, {0, -5});
    scene.StartLevel();

    // The grab is 0.2 off centre, yet the aim below is exactly 90 degrees and 3 long, because the
    // pull is measured from the weapon's position and not from where the press landed.
    scene.Press(0, {0.2f, -5});
    scene.Move(1, {0, -7});
    scene.Move(2, {0, -8});
    scene.RunFrames(3);
    EXPECT_TRUE(weapon->WasTouched());
    EXPECT_TRUE(Arrow().ActiveSelf()) << "the arrow shows while aiming";
    EXPECT_FALSE(Marker().ActiveSelf()) << "a ballista never shows its landing marker";
    EXPECT_NEAR(weapon->Angle(), 90.0f, 1e-3f);
    EXPECT_NEAR(weapon->Size(), 3.0f, 1e-4f);
    EXPECT_NEAR(Arrow().LocalScale().x, 3.0f, 1e-4f);
    EXPECT_NEAR(Arrow().LocalRotation(), 90.0f, 1e-3f);
    EXPECT_TRUE(scene.Shots().empty()) << "nothing fires before the release";

    // Offset 0 now means the fourth frame, since the three frames above have already run.
    scene.Release(0, {0, -8});
    scene.RunFrames(3);
    ASSERT_EQ(scene.Shots().size(), 1u);
    EXPECT_EQ(scene.Shots()[0], &scene.ballista);
    const auto projectiles = scene.Projectiles();
    ASSERT_EQ(projectiles.size(), 1u);
    // The pull length is scaled by the bolt's own coefficient to get the flight distance in world
    // units.
    EXPECT_NEAR(projectiles[0]->Distance(), 3.0f * scene.bolt.worldDistanceCoefficient, 1e-4f);
    EXPECT_NEAR(FlightDirection(*projectiles[0]).y, 1.0f, 1e-4f);
    // An aim of 90 degrees gives a rotation of 0, so a blue bolt is turned by its aim angle minus
    // 90.
    EXPECT_NEAR(projectiles[0]->Owner().Rotation(), 0.0f, 1e-3f) << "artwork along +y faces its flight";
    EXPECT_EQ(projectiles[0]->Owner().Parent(), &scene.Weapons()) << "created beside the weapon";
    EXPECT_FALSE(Arrow().ActiveSelf());
    EXPECT_FALSE(weapon->WasTouched());
    EXPECT_EQ(Animator().CountOf(WeaponComponent::OnClickTriggerId), 1u);
    EXPECT_EQ(Animator().CountOf(WeaponComponent::OnReleaseTriggerId), 1u);
    EXPECT_TRUE(scene.Log().Has(std::string(MirelDebug::PREFIX) + "ShootProjectile Distance = 3"));
}

// The pull of (-2, -2) sends the bolt up and right at 45 degrees, hence 0.707 on both axes. Its
// speed comes to 10 / 0.1 * 0.02 = 2 units per second.
TEST_F(WeaponAimingTest, TheForceGivesTheLaunchSpeedAndTheBoltLandsAtItsDistance) {
    LoadWith(ETeamSide::Down, EWeaponType::Ballista, {0, -5});
    scene.StartLevel();
    Pull({0, -5}, {-2, -7});
    const auto projectiles = scene.Projectiles();
    ASSERT_EQ(projectiles.size(), 1u);
    const auto& body = *projectiles[0]->Owner().GetBehaviour<engine::Rigidbody2D>();
    // force 10 on mass 0.1 over one 0.02 s step
    EXPECT_NEAR(body.Velocity().Length(), 10.0f / 0.1f * 0.02f, 1e-3f);
    EXPECT_NEAR(FlightDirection(*projectiles[0]).x, 0.70710678f, 1e-4f);
    EXPECT_NEAR(FlightDirection(*projectiles[0]).y, 0.70710678f, 1e-4f);

    // The Ref turns false once the object is destroyed, which is what ends the loop; a raw pointer
    // could not tell.
    engine::Ref<engine::SceneObject> bolt(&projectiles[0]->Owner());
    const float distance = projectiles[0]->Distance();
    engine::Vec3 lastSeen;
    // The position is stored before each frame because it cannot be read once the bolt is gone. At
    // 2 units per second a frame covers 0.04 units, well inside the 0.2 tolerance, and the
    // 1000-frame cap stops the test from hanging if the bolt is never removed.
    for (int frame = 0; frame < 1000 && bolt; ++frame) {
        lastSeen = bolt->Position();
        scene.RunFrames(1);
    }
    EXPECT_FALSE(bolt) << "removed after landing";
    EXPECT_NEAR(engine::Vec2::Distance(lastSeen.XY(), {0, -5}), distance, 0.2f);
}

TEST_F(WeaponAimingTest, ABoltKillsTheRedSoldierInItsPath) {
    SoldierComponent* soldier = nullptr;
    const game::Soldier redSoldier{ETeamSide::Up};
    scene.Load([&](WeaponsScene& s) {
        weapon = &s.AddWeapon("Weapon", ETeamSide::Down, EWeaponType::Ballista, {0, -5});
        auto& object = s.Scene().CreateObject("RedSoldier");
        object.SetPosition({0, 0, 0});
        // The soldier gets a layer, a body and a collider because the bolt has to meet it through
        // physics.
        object.SetLayer("Red");
        object.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
        object.AddBehaviour<engine::CircleCollider2D>(0.3f);
        soldier = &object.AddBehaviour<SoldierComponent>(&redSoldier);
    });
    int deaths = 0;
    auto connection = scene.Bus().Connect<SoldierDeathSignal>([&](const SoldierDeathSignal&) { ++deaths; });
    scene.RunFrames(1);
    scene.StartLevel();
    Pull({0, -5}, {0, -7});  // 7 units of flight, the soldier stands 5 away
    // At 2 units per second the bolt reaches the soldier after roughly 2.4 s but would need 3.5 s
    // to fly its full 7 units. After 3 s an empty projectile list therefore means that the hit
    // removed it, not the landing.
    scene.RunSeconds(3.0);
    EXPECT_TRUE(soldier->WasDied());
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(scene.Projectiles().empty()) << "the bolt ended at its hit";
}

// The press is 1.25 from the weapon, just outside the radius. The drag that follows must not pick
// the weapon up either, so no click trigger is counted.
TEST_F(WeaponAimingTest, APressOutsideTheGrabRadiusDoesNothing) {
    LoadWith(ETeamSide::Down, EWeaponType::Catapult, {0, -5});
    scene.StartLevel();
    Pull({0, -5 - 1.25f}, {0, -8});  // the catapult's grab radius is 1.2
    EXPECT_TRUE(scene.Shots().empty());
    EXPECT_FALSE(Arrow().ActiveSelf());
    EXPECT_FALSE(Marker().ActiveSelf());
    EXPECT_EQ(Animator().CountOf(WeaponComponent::OnClickTriggerId), 0u);
}

// The marker is checked in three states: hidden before the press, shown during the drag and hidden
// again after the release.
TEST_F(WeaponAimingTest, ACatapultShowsItsMarkerOnlyWhileAimingWhereTheStoneWillLand) {
    LoadWith(ETeamSide::Down, EWeaponType::Catapult, {0, -5});
    scene.StartLevel();
    EXPECT_FALSE(Marker().ActiveSelf());
    scene.Press(0, {0, -5});
    scene.Move(1, {0, -9});
    scene.RunFrames(2);
    EXPECT_TRUE(Marker().ActiveSelf());
    EXPECT_EQ(Marker().LocalScale(), (engine::Vec3{0.5f, 0.5f, 1})) << "the damage radius";
    // The pull from -5 to -9 is 4 long, within the range, so the marker sits 4 times the stone's
    // coefficient ahead of the weapon.
    EXPECT_NEAR(Marker().LocalPosition().y, 4.0f * scene.stone.worldDistanceCoefficient, 1e-4f);

    scene.Release(0, {0, -9});
    scene.RunFrames(2);
    EXPECT_FALSE(Marker().ActiveSelf());
    const auto stones = scene.Projectiles();
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_EQ(stones[0]->GetProjectileType(), EWeaponType::Catapult);
    // The stone's damage collider has the same scale as the marker, so the area shown is the area
    // that gets hit.
    EXPECT_EQ(stones[0]->Owner().FindChild("DamageCollider")->LocalScale(), (engine::Vec3{0.5f, 0.5f, 1}));
}

// The first move sets a pull of 2 straight down. The second puts the pointer 3 above the weapon,
// which yields no aim, so the release still fires straight up with size 2.
TEST_F(WeaponAimingTest, PullingToTheWrongSideKeepsThePreviousAim) {
    LoadWith(ETeamSide::Down, EWeaponType::Ballista, {0, -5});
    scene.StartLevel();
    scene.Press(0, {0, -5});
    scene.Move(1, {0, -7});
    scene.Move(2, {1, -2});  // above the weapon
    scene.Release(3, {1, -2});
    scene.RunFrames(5);
    EXPECT_NEAR(weapon->Size(), 2.0f, 1e-4f);
    const auto projectiles = scene.Projectiles();
    ASSERT_EQ(projectiles.size(), 1u);
    EXPECT_NEAR(FlightDirection(*projectiles[0]).y, 1.0f, 1e-4f);
}

// The two releases are five frames apart, 0.1 s of game time, and both count because Shots keeps
// adding up over the test.
TEST_F(WeaponAimingTest, EveryReleaseFiresAtOnceWithoutAReloadWait) {
    LoadWith(ETeamSide::Down, EWeaponType::Ballista, {0, -5});
    scene.StartLevel();
    Pull({0, -5}, {0, -7});
    Pull({0, -5}, {0, -6});
    EXPECT_EQ(scene.Shots().size(), 2u);
    EXPECT_EQ(Animator().CountOf(WeaponComponent::OnReleaseTriggerId), 2u);
}

// One weapon goes through both closed phases, so the second check also shows that starting and
// finishing the level leaves it deaf to input again.
TEST_F(WeaponAimingTest, InputBeforeAndAfterTheBattleIsIgnored) {
    LoadWith(ETeamSide::Down, EWeaponType::Ballista, {0, -5});
    Pull({0, -5}, {0, -7});
    EXPECT_TRUE(scene.Shots().empty()) << "before the level starts";
    EXPECT_FALSE(weapon->WasTouched());

    scene.StartLevel();
    scene.FinishLevel();
    Pull({0, -5}, {0, -7});
    EXPECT_TRUE(scene.Shots().empty()) << "after the level finished";
}

TEST_F(WeaponAimingTest, AShotPendingWhenTheLevelEndsDoesNotFire) {
    LoadWith(ETeamSide::Down, EWeaponType::Ballista, {0, -5});
    scene.StartLevel();
    scene.Press(0, {0, -5});
    scene.Move(1, {0, -7});
    scene.RunFrames(2);
    scene.FinishLevel();
    // Calling the routine directly leaves the pointer handling out, so an empty shot list shows
    // that shooting itself is refused once the level is over, even with an aim already taken.
    weapon->CallShootRoutine({0, 1});
    EXPECT_TRUE(scene.Shots().empty());
}

using RedWeaponAimingTest = WeaponAimingTest;

// The bot fires this weapon by itself, so the shots are counted after its first one and compared
// with that count rather than with zero.
TEST_F(RedWeaponAimingTest, ARedWeaponIgnoresThePointerUnlessThePlayerMayAimIt) {
    LoadWith(ETeamSide::Up, EWeaponType::Ballista, {0, 5});
    scene.StartLevel();
    scene.RunSeconds(0.2);  // the bot's first shot
    const auto botShots = scene.Shots().size();
    Pull({0, 5}, {0, 8});
    EXPECT_FALSE(weapon->WasTouched());
    EXPECT_FALSE(Arrow().ActiveSelf());
    EXPECT_EQ(scene.Shots().size(), botShots);
}

// Config is static because it is called to build the base class argument, before this object's own
// part exists.
class ControlledRedWeaponTest : public WeaponAimingTest {
protected:
    ControlledRedWeaponTest() : WeaponAimingTest(Config()) {}
    static WeaponsConfig Config() {
        WeaponsConfig config;
        config.canControlRedWeapons = true;
        config.ballista.reloadTime = 100.0f;  // keeps the bot quiet after its first shot
        return config;
    }
};

TEST_F(ControlledRedWeaponTest, ARedWeaponAimedByThePlayerFiresAwayFromThePointer) {
    LoadWith(ETeamSide::Up, EWeaponType::Ballista, {0, 5});
    scene.StartLevel();
    scene.RunSeconds(0.2);
    // The bot's bolt is already in flight, so the player's shot is recognised as one more
    // projectile than before.
    const auto before = scene.Projectiles().size();
    Pull({0, 5}, {2, 8});
    EXPECT_NEAR(weapon->Offset().x, 2.0f, 1e-4f) << "the aim points at the pointer";
    EXPECT_NEAR(weapon->Offset().y, 3.0f, 1e-4f);
    const auto projectiles = scene.Projectiles();
    ASSERT_EQ(projectiles.size(), before + 1);
    const engine::Vec2 flight = FlightDirection(*projectiles.back());
    EXPECT_LT(flight.y, 0.0f) << "towards the blue side";
    EXPECT_LT(flight.x, 0.0f);
    // The pull (2, 3) gives an angle of about 56.3 degrees, so the rotation is about 146.3.
    // Artwork along +y then points at 236.3 degrees, exactly opposite the aim; a blue bolt
    // subtracts 90 where a red one adds it.
    EXPECT_NEAR(projectiles.back()->Owner().Rotation(), weapon->Angle() + 90.0f, 1e-3f);
}

// Switches dragging on for the ballista record, which the weapons of both sides in this test
// share.
class DragAndDropTest : public WeaponAimingTest {
protected:
    DragAndDropTest() : WeaponAimingTest(Config()) {}
    static WeaponsConfig Config() {
        WeaponsConfig config;
        config.ballista.dragAndDrop = true;
        return config;
    }
};

// Hiding takes both conditions, blue side and authored in the scene: the red weapon fails the
// first and the placed one the second, so both stay active. Loading alone is enough, as no frame
// is run.
TEST_F(DragAndDropTest, ABlueWeaponAuthoredInTheSceneHidesItselfWhenPlacedByDragging) {
    WeaponComponent* red = nullptr;
    WeaponComponent* placed = nullptr;
    scene.Load([&](WeaponsScene& s) {
        weapon = &s.AddWeapon("BlueInScene", ETeamSide::Down, EWeaponType::Ballista, {0, -5});
        red = &s.AddWeapon("RedInScene", ETeamSide::Up, EWeaponType::Ballista, {0, 5});
        // The trailing false marks this weapon as not authored in the scene; apart from its name
        // and position it matches the first one.
        placed = &s.AddWeapon("BluePlaced", ETeamSide::Down, EWeaponType::Ballista, {2, -5}, false);
    });
    EXPECT_FALSE(weapon->Owner().ActiveSelf());
    EXPECT_TRUE(red->Owner().ActiveSelf());
    EXPECT_TRUE(placed->Owner().ActiveSelf());
}

// Builds its own scene, since the weapon needs a hand-made record instead of the one AddWeapon
// would use. The type is a known one and only the id is not, so the lookup goes by id.
TEST(WeaponConstructionTest, AWeaponWithoutAConfigurationRecordIsReportedAndStaysOutOfTheBattle) {
    WeaponsScene scene;
    const Weapon unknown{EWeaponType::Ballista, "trebuchet"};
    WeaponComponent* weapon = nullptr;
    scene.Load([&](WeaponsScene& s) {
        auto recipe = MakeBallistaTemplate(ETeamSide::Down, unknown, s.BoltTemplate(ETeamSide::Down));
        weapon =
            s.Scene().Instantiate(recipe, {0, -5, 0}, 0.0f, &s.Weapons()).GetBehaviour<WeaponComponent>();
    });
    EXPECT_TRUE(scene.Log().HasFragment("no weapons record with id 'trebuchet'"));
    EXPECT_FALSE(weapon->IsActiveAndEnabled());
    // A complete press and release in a started level shows that the disabled component really
    // ignores input, and not merely that the level was closed.
    scene.StartLevel();
    scene.Press(0, {0, -5});
    scene.Release(2, {0, -7});
    scene.RunFrames(4);
    EXPECT_TRUE(scene.Shots().empty());
}

}  // namespace
}  // namespace game::testing
