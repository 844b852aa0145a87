// Ship set-up from the settings, the template's checks, and sailing along the route.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/PathFollower.h"
#include "tests/units/ships/ShipsScene.h"

namespace ships_test {
namespace {

using engine::PathFollower;
using engine::Vec3;
using game::ShipComponent;

// The radius goes into X and Y only; Z must stay 1.
void ExpectScale(const engine::SceneObject& object, float radius) {
    EXPECT_FLOAT_EQ(object.LocalScale().x, radius) << object.Name();
    EXPECT_FLOAT_EQ(object.LocalScale().y, radius) << object.Name();
    EXPECT_FLOAT_EQ(object.LocalScale().z, 1.0f) << object.Name();
}

// No frame runs after Load, so these checks show that the settings are applied while the scene is
// being built. Two different pairs of values make sure the results follow the settings and are not
// fixed numbers.
TEST(ShipSetupTest, InjectionAppliesSpeedAndBlastRadiusAndSwitchesTheColliderOff) {
    struct Case {
        float speed;
        float radius;
    };
    for (const Case& c : {Case{2.0f, 3.0f}, Case{0.5f, 1.25f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " radius " << c.radius);
        ShipsScene scene({c.speed, c.radius});
        ShipComponent* ship = nullptr;
        scene.Load([&](ShipsScene& s) { ship = &s.AddShip({{0, 0, 0}, {5, 0, 0}}); });
        auto& root = ship->Owner();
        auto* collider = root.FindChild("Collider");
        auto* damageArea = root.FindChild("DamageArea");
        // Both children are used through their pointers below, so a missing one has to stop the
        // test here.
        ASSERT_NE(collider, nullptr);
        ASSERT_NE(damageArea, nullptr);

        EXPECT_FLOAT_EQ(root.GetBehaviour<PathFollower>()->Speed(), c.speed);
        // The collider is the blast area, so it has to stay off until the ship explodes.
        EXPECT_FALSE(collider->ActiveSelf());
        ExpectScale(*collider, c.radius);
        ExpectScale(*damageArea, c.radius);
        EXPECT_EQ(root.GetBehaviour<engine::Rigidbody2D>()->BodyType(), engine::RigidbodyType2D::Kinematic);
        EXPECT_EQ(root.LayerName(), ShipsScene::kShipLayer);
        EXPECT_EQ(collider->LayerName(), ShipsScene::kShipLayer);
        EXPECT_EQ(ship->DeltaDistance(), ShipComponent::DefaultDeltaDistance);
        // An injection that throws is only logged, and leaves the ship disabled.
        EXPECT_EQ(scene.Log().Count(engine::LogLevel::Error) + scene.Log().Count(engine::LogLevel::Exception),
                  0u);
        EXPECT_TRUE(ship->IsActiveAndEnabled());
    }
}

// Each case copies settings known to be good and spoils a single one, so a throw can be traced to
// that change. The two layer names carry the side at the end and at the start, so its position in
// the name must not matter.
TEST(ShipSetupTest, TemplateRefusesMissingPiecesAndSideLayers) {
    const game::Ship ship;
    struct Case {
        const char* what;
        game::ShipTemplateSettings settings;
    };
    game::ShipTemplateSettings valid;
    valid.ship = &ship;
    valid.route = {{0, 0, 0}};
    // If the valid settings threw as well, the cases below would prove nothing.
    EXPECT_NO_THROW(game::MakeShipTemplate(valid));

    Case noAsset{"no asset", valid};
    noAsset.settings.ship = nullptr;
    Case noRoute{"no route", valid};
    noRoute.settings.route.clear();
    Case blueLayer{"blue layer", valid};
    blueLayer.settings.layerName = "ShipBlue";
    Case redLayer{"red layer", valid};
    redLayer.settings.layerName = "RedShips";
    for (const Case& c : {noAsset, noRoute, blueLayer, redLayer}) {
        EXPECT_THROW(game::MakeShipTemplate(c.settings), std::invalid_argument) << c.what;
    }

    // The component guards itself as well: an empty Authoring is refused even when no template is
    // involved.
    EXPECT_THROW(ShipComponent(ShipComponent::Authoring{}), std::invalid_argument);
}

TEST(ShipSetupTest, SailsTheRouteAtTheConfiguredSpeedBeforeAndDuringTheBattle) {
    ShipsScene scene({2.0f, 1.5f});
    ShipComponent* ship = nullptr;
    scene.Load([&](ShipsScene& s) { ship = &s.AddShip({{-4, -2, 0}, {4, -2, 0}, {4, 6, 0}}); });
    auto& root = ship->Owner();

    // Still before the battle: ships sail whatever the level status.
    ASSERT_EQ(scene.World().LevelStatus(), game::GameWorld::ELevelStatus::Initial);
    scene.RunSeconds(1.0);
    // One second at speed 2 moves the ship from x = -4 to -2 along the first leg.
    EXPECT_NEAR(root.Position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(root.Position().y, -2.0f, 1e-3f);

    scene.StartLevel();
    // 10 units in all: the whole first leg (8) and 2 up the second.
    scene.RunSeconds(4.0);
    EXPECT_NEAR(root.Position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(root.Position().y, 0.0f, 1e-3f);

    // A stopping route holds the ship at its end.
    scene.RunSeconds(10.0);
    // Ten seconds at speed 2 would cover 20 units, but only 6 of the 16-unit route are left, so
    // the ship must stop at (4, 6) without looping or overshooting.
    EXPECT_NEAR(root.Position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(root.Position().y, 6.0f, 1e-3f);
}

TEST(ShipSetupTest, HiddenShipIsConfiguredAndSailsOnlyOnceShown) {
    ShipsScene scene({2.0f, 3.0f});
    ShipComponent* ship = nullptr;
    engine::SceneObject* group = nullptr;
    scene.Load([&](ShipsScene& s) {
        // The ships' group stays hidden until the player selects the ship icon.
        group = s.Scene().FindObject("Ships", true);
        // The group is hidden before the ship is added, so the ship is created inactive. The
        // checks after Load then show that it is configured all the same.
        group->SetActive(false);
        ship = &s.AddShip({{0, 0, 0}, {0, 10, 0}});
    });
    auto& root = ship->Owner();
    EXPECT_FLOAT_EQ(root.GetBehaviour<PathFollower>()->Speed(), 2.0f);
    ExpectScale(*root.FindChild("Collider"), 3.0f);
    EXPECT_FALSE(root.FindChild("Collider")->ActiveSelf());

    scene.StartLevel();
    scene.RunSeconds(1.0);
    // A second of battle passes while the group is hidden, and the ship must not have moved.
    EXPECT_NEAR(root.Position().y, 0.0f, 1e-3f);

    group->SetActive(true);
    scene.RunSeconds(1.0);
    // Only the time since the ship was shown counts: one second gives 2 units, where counting the
    // hidden second too would give 4. The tolerance is wider than in the sailing test above.
    EXPECT_NEAR(root.Position().y, 2.0f, 0.05f);
}

// The physics body must move with the object. If it stayed at the start, 6 units from the soldier,
// a blast reaching 1.75 would miss.
TEST(ShipSetupTest, BodyFollowsTheSailingShip) {
    ShipsScene scene({2.0f, 1.5f});
    ShipComponent* ship = nullptr;
    ContactProbe* soldier = nullptr;
    scene.Load([&](ShipsScene& s) {
        ship = &s.AddShip({{-4, 0, 0}, {4, 0, 0}});
        // Far from the start, next to where the ship is after 3 s.
        soldier = &s.AddSoldierBody("Soldier", game::ETeamSide::Up, {2.0f, 0.0f});
    });
    scene.StartLevel();
    // Three seconds at speed 2 bring the ship from x = -4 to 2, right onto the soldier, and with
    // its collider off there is no contact.
    scene.RunSeconds(3.0);
    ASSERT_NEAR(ship->Owner().Position().x, 2.0f, 1e-3f);
    EXPECT_EQ(soldier->ShipContacts(), 0) << "a sailing ship is harmless";

    // Exploding where it is now reaches the soldier there, not one at the route's start.
    scene.Tap(ship->Owner().Position().XY(), {0.0f, -8.0f});
    scene.RunFrames(2);
    EXPECT_EQ(soldier->ShipContacts(), 1);
}

}  // namespace
}  // namespace ships_test
