// What an exploded ship does to the soldiers around it.
#include <gtest/gtest.h>

#include "tests/units/ships/ShipsScene.h"

namespace ships_test {
namespace {

using engine::Vec2;
using game::ETeamSide;

TEST(ShipBlastTest, ReachesSoldiersOfBothSidesWithinTheBlastRadiusOnly) {
    // Soldier circles of radius 0.25: a blast of radius R reaches centres closer than R + 0.25.
    struct Case {
        float blastRadius;
        float distance;
        bool reached;
    };
    const Case cases[] = {
        {1.5f, 1.0f, true},  {1.5f, 1.6f, true},  {1.5f, 1.9f, false},
        {3.0f, 3.1f, true},  {3.0f, 3.4f, false}, {0.5f, 1.0f, false},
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
        ASSERT_EQ(blue->ShipContacts() + red->ShipContacts(), 0) << "nothing before the explosion";

        scene.Tap({0.0f, 0.0f}, {0.0f, 0.0f});
        scene.RunFrames(2);
        EXPECT_EQ(blue->ShipContacts(), c.reached ? 1 : 0);
        EXPECT_EQ(red->ShipContacts(), c.reached ? 1 : 0);
        if (!blue->contacts.empty()) {
            const auto& contact = blue->contacts.front();
            EXPECT_EQ(contact.other, &ship->Owner()) << "the soldier sees the ship itself";
            EXPECT_EQ(contact.otherLayerName, ShipsScene::kShipLayer);
            EXPECT_FALSE(contact.isTrigger) << "soldiers ignore trigger overlaps";
        }
    }
}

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

    late->Owner().SetPosition({1.0f, 0.0f, 0.0f});
    scene.RunFrames(2);
    EXPECT_EQ(late->ShipContacts(), 1);
}

}  // namespace
}  // namespace ships_test
