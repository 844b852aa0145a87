// Blowing a ship up: press within the tap radius, release anywhere, only during the battle.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "tests/units/ships/ShipsScene.h"

namespace ships_test {
namespace {

using engine::RigidbodyType2D;
using engine::Vec2;
using game::ShipComponent;

// Ships are held still at kShipAt with the default tap radius.
constexpr Vec2 kShipAt{1.0f, 2.0f};

// One such ship, counting its explosions.
class ShipTapTest : public ::testing::Test {
protected:
    // The level is left unstarted, so each test decides when the battle begins. The listener is
    // attached during the scene build, which lets the counter see every explosion.
    void SetUp() override {
        m_scene.Load([&](ShipsScene& s) {
            m_ship = &s.AddShip({{kShipAt.x, kShipAt.y, 0.0f}});
            m_ship->EventOnClick().AddListener([this] { ++m_explosions; });
        });
        m_scene.RunFrames(1);
    }

    // Both effects must be present, the collider switched on and the body dynamic. The event
    // counter is kept apart so that tests can check state and notification separately.
    bool Exploded() const {
        const auto* collider = m_ship->Owner().FindChild("Collider");
        const auto* body = m_ship->Owner().GetBehaviour<engine::Rigidbody2D>();
        return collider->ActiveSelf() && body->BodyType() == RigidbodyType2D::Dynamic;
    }

    ShipsScene m_scene;
    ShipComponent* m_ship = nullptr;
    int m_explosions = 0;
};

// Only the press position decides; the release point may be far away or on the ship. The diagonal
// cases show that distance is measured in a circle: (1.7, 1.7) is about 2.40 away and explodes,
// (1.8, 1.8) is about 2.55 away and does not, though each axis alone is under 2.4.
TEST(ShipTapRadiusTest, PressWithinTheTapRadiusThenReleaseAnywhereExplodes) {
    struct Case {
        const char* what;
        Vec2 pressOffset;
        Vec2 release;
        bool explodes;
    };
    const Case cases[] = {
        {"press 2.4 away, release far away", {2.4f, 0.0f}, {-4.0f, -8.0f}, true},
        {"press 2.6 away, release on the ship", {0.0f, -2.6f}, kShipAt, false},
        {"press on the ship, release on it", {0.0f, 0.0f}, kShipAt, true},
        {"press just inside diagonally", {1.7f, 1.7f}, kShipAt, true},
        {"press just outside diagonally", {1.8f, 1.8f}, kShipAt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An explosion leaves lasting changes on the ship, so each case starts with a new scene.
        ShipsScene scene;
        ShipComponent* ship = nullptr;
        int explosions = 0;
        scene.Load([&](ShipsScene& s) {
            ship = &s.AddShip({{kShipAt.x, kShipAt.y, 0.0f}});
            ship->EventOnClick().AddListener([&] { ++explosions; });
        });
        scene.StartLevel();
        scene.Tap(kShipAt + c.pressOffset, c.release);
        EXPECT_EQ(explosions, c.explodes ? 1 : 0);
        EXPECT_EQ(ship->Owner().FindChild("Collider")->ActiveSelf(), c.explodes);
        EXPECT_FALSE(ship->WasTouched()) << "the release always clears the grab";
    }
}

TEST_F(ShipTapTest, ExplosionMakesTheBodyDynamicWithoutGravityAndSwitchesTheColliderOn) {
    m_scene.StartLevel();
    // Press and release are sent separately, unlike in Tap, so that the state between them can be
    // checked.
    m_scene.Press(0, kShipAt);
    m_scene.RunFrames(1);
    EXPECT_TRUE(m_ship->WasTouched());
    EXPECT_FALSE(Exploded()) << "the press alone only grabs the ship";
    EXPECT_EQ(m_explosions, 0);

    m_scene.Release(0, kShipAt + Vec2{6.0f, 0.0f});
    m_scene.RunFrames(1);
    EXPECT_TRUE(Exploded());
    // A dynamic body would fall under gravity, so the scale must be zero for the wreck to stay in
    // place.
    EXPECT_FLOAT_EQ(m_ship->Owner().GetBehaviour<engine::Rigidbody2D>()->GravityScale(), 0.0f);
    EXPECT_EQ(m_explosions, 1);

    // Tapping the wreck runs the explosion again.
    m_scene.Tap(kShipAt, kShipAt);
    EXPECT_TRUE(Exploded());
    EXPECT_EQ(m_explosions, 2);
}

// The three parts share one ship and run in the order of the level's states. An explosion in an
// earlier part would show in the later checks, since the counter is not reset.
TEST_F(ShipTapTest, TapsOutsideTheBattleDoNothing) {
    // Before the level starts.
    m_scene.Tap(kShipAt, kShipAt);
    EXPECT_FALSE(Exploded());
    EXPECT_FALSE(m_ship->WasTouched());

    // A press made before the start does not count for a release during the battle.
    m_scene.Press(0, kShipAt);
    m_scene.RunFrames(1);
    m_scene.StartLevel();
    // This release does come during the battle, so it fails only because no valid press went
    // before it.
    m_scene.Release(0, kShipAt);
    m_scene.RunFrames(1);
    EXPECT_FALSE(Exploded());
    EXPECT_EQ(m_explosions, 0);

    // After the level has finished.
    m_scene.FinishLevel();
    ASSERT_EQ(m_scene.World().LevelStatus(), game::GameWorld::ELevelStatus::LevelFinished);
    m_scene.Tap(kShipAt, kShipAt);
    EXPECT_FALSE(Exploded());
    EXPECT_EQ(m_explosions, 0);
}

// A grab lasts exactly as long as its press: a tap quicker than a frame still counts, and a grab
// whose release the ship never saw cannot be set off by a later tap somewhere else.
TEST_F(ShipTapTest, AGrabEndsWithItsOwnRelease) {
    m_scene.StartLevel();
    m_scene.Press(0, kShipAt);
    m_scene.Release(0, kShipAt);
    m_scene.RunFrames(1);
    EXPECT_EQ(m_explosions, 1) << "press and release in one frame";
    EXPECT_FALSE(m_ship->WasTouched());

    // Grabbed, then put away before the release: its release is lost with it.
    m_scene.Press(0, kShipAt);
    m_scene.RunFrames(1);
    ASSERT_TRUE(m_ship->WasTouched());
    m_ship->Owner().SetActive(false);
    m_scene.Release(0, kShipAt);
    m_scene.RunFrames(1);
    m_ship->Owner().SetActive(true);
    m_scene.Tap({-4.0f, -6.0f}, {-4.0f, -6.0f});
    m_scene.RunFrames(1);
    EXPECT_EQ(m_explosions, 1) << "a tap far from the ship does not finish the lost grab";
}

TEST_F(ShipTapTest, TapElsewhereLeavesTheShipSailing) {
    m_scene.StartLevel();
    // The press is about 9.4 units from the ship and the release is right on it, so a release
    // alone must not set it off.
    m_scene.Tap({-4.0f, -6.0f}, kShipAt);
    EXPECT_FALSE(Exploded());
    EXPECT_EQ(m_explosions, 0);
    EXPECT_EQ(m_ship->Owner().GetBehaviour<engine::Rigidbody2D>()->BodyType(), RigidbodyType2D::Kinematic);
}

}  // namespace
}  // namespace ships_test
