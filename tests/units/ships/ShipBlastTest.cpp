// What an exploded ship does to the soldiers around it.
#include <gtest/gtest.h>

#include "tests/units/ships/ShipsScene.h"
#include "units/SoldierComponent.h"

namespace ships_test {
namespace {

using engine::Vec2;
using game::ETeamSide;

// Each case needs its own scene because the blast radius comes from the config. Blue stands on the
// +X axis and red on the -Y axis at the same distance from the ship, so one distance covers both
// sides.
TEST(ShipBlastTest, ReachesSoldiersOfBothSidesWithinTheBlastRadiusOnly) {
    // Soldier circles of radius 0.25: a blast of radius R reaches centres closer than R + 0.25.
    struct Case {
        float blastRadius;
        float distance;
        bool reached;
    };
    // The cases sit on both sides of each limit: radius 1.5 reaches 1.75, so 1.6 is hit and 1.9 is
    // not; radius 3.0 reaches 3.25, between 3.1 and 3.4; radius 0.5 reaches 0.75, short of 1.0.
    const Case cases[] = {
        {1.5f, 1.0f, true}, {1.5f, 1.6f, true},  {1.5f, 1.9f, false},
        {3.0f, 3.1f, true}, {3.0f, 3.4f, false}, {0.5f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.blastRadius << " distance " << c.distance);
        ShipsScene scene({0.0f, c.blastRadius});
        game::ShipComponent* ship = nullptr;
        ContactProbe* blue = nullptr;
        ContactProbe* red = nullptr;
        scene.Load([&](ShipsScene& s) {
            ship = &s.AddShip({{0, 0, 0}});
            blue = &s.AddSoldierBody("Blue", ETeamSide::Down, {c.distance, 0.0f});
            red = &s.AddSoldierBody("Red", ETeamSide::Up, {0.0f, -c.distance});
        });
        scene.StartLevel();
        scene.RunFrames(3);
        // Without this check, a contact made before the tap could pass for the blast.
        ASSERT_EQ(blue->ShipContacts() + red->ShipContacts(), 0) << "nothing before the explosion";

        scene.Tap({0.0f, 0.0f}, {0.0f, 0.0f});
        scene.RunFrames(2);
        EXPECT_EQ(blue->ShipContacts(), c.reached ? 1 : 0);
        EXPECT_EQ(red->ShipContacts(), c.reached ? 1 : 0);
        // Soldiers out of reach have no contact to inspect, so the details are checked only when
        // there is one.
        if (!blue->contacts.empty()) {
            const auto& contact = blue->contacts.front();
            EXPECT_EQ(contact.other, &ship->Owner()) << "the soldier sees the ship itself";
            EXPECT_EQ(contact.otherLayerName, ShipsScene::kShipLayer);
            EXPECT_FALSE(contact.isTrigger) << "soldiers ignore trigger overlaps";
        }
    }
}

// The explosion leaves the ship's collider switched on, so a soldier arriving later still begins a
// contact.
TEST(ShipBlastTest, KeepsReachingSoldiersThatComeNearTheWreck) {
    ShipsScene scene({0.0f, 1.5f});
    ContactProbe* late = nullptr;
    scene.Load([&](ShipsScene& s) {
        s.AddShip({{0, 0, 0}});
        late = &s.AddSoldierBody("Late", ETeamSide::Down, {5.0f, 0.0f});
    });
    scene.StartLevel();
    scene.Tap({0.0f, 0.0f}, {0.0f, 0.0f});
    scene.RunFrames(2);
    ASSERT_EQ(late->ShipContacts(), 0);

    // With a blast radius of 1.5 the reach is 1.75: the soldier was outside it at 5 and is now
    // inside it at 1.
    late->Owner().SetPosition({1.0f, 0.0f, 0.0f});
    scene.RunFrames(2);
    EXPECT_EQ(late->ShipContacts(), 1);
}

TEST(ShipBlastTest, KillsTheSoldiersOfBothSidesItReaches) {
    ShipsScene scene({0.0f, 2.0f});
    const game::Soldier blueAsset{ETeamSide::Down};
    const game::Soldier redAsset{ETeamSide::Up};
    game::SoldierComponent* blueNear = nullptr;
    game::SoldierComponent* redNear = nullptr;
    game::SoldierComponent* blueFar = nullptr;
    game::SoldierComponent* redFar = nullptr;
    scene.Load([&](ShipsScene& s) {
        s.AddShip({{0, 0, 0}});
        // Adds the soldier behaviour to the object that already has the body, circle and probe, so
        // the contact reaches a SoldierComponent too.
        auto soldier = [&](const char* name, const game::Soldier& asset, Vec2 at) {
            auto& object = s.AddSoldierBody(name, asset.TeamSide(), at).Owner();
            return &object.AddBehaviour<game::SoldierComponent>(&asset);
        };
        blueNear = soldier("BlueNear", blueAsset, {1.5f, 0.0f});
        redNear = soldier("RedNear", redAsset, {-1.0f, 1.0f});
        // Survivors on both sides keep the level going, so every death in the blast counts.
        blueFar = soldier("BlueFar", blueAsset, {0.0f, -4.0f});
        redFar = soldier("RedFar", redAsset, {0.0f, 5.0f});
    });
    scene.StartLevel();
    scene.RunFrames(3);
    ASSERT_FALSE(blueNear->WasDied() || redNear->WasDied());

    scene.Tap({0.0f, 0.0f}, {3.0f, 3.0f});
    scene.RunFrames(2);
    EXPECT_TRUE(blueNear->WasDied());
    EXPECT_TRUE(redNear->WasDied());
    EXPECT_FALSE(blueFar->WasDied());
    EXPECT_FALSE(redFar->WasDied());
    // The level must still be running, which shows that the deaths were counted during the battle
    // and did not end it.
    EXPECT_EQ(scene.World().LevelStatus(), game::GameWorld::ELevelStatus::LevelStarted);
}

}  // namespace
}  // namespace ships_test
