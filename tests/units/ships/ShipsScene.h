#pragma once
// The battlefield of the ship tests: the shared unit scene with the ships controller and a ship
// layer, without analytics or UI events. Ships and stand-in soldiers are added as content.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Contact2D.h"
#include "tests/units/UnitsScene.h"
#include "units/ships/ShipComponent.h"
#include "units/ships/ShipTemplates.h"
#include "vocabulary/UnitAssets.h"

namespace ships_test {

struct ShipSettings {
    float shipSpeed = 2.0f;
    float shipDamageRadius = 1.5f;
};

std::string MakeConfigText(const ShipSettings& settings);

// Records the 2D contacts that begin on its object, with the other body's object.
class ContactProbe final : public engine::Behaviour {
public:
    void OnContactBegin2D(const engine::Contact2D& contact) override { contacts.push_back(contact); }
    // Contacts whose other body carries a ship.
    int ShipContacts() const;

    std::vector<engine::Contact2D> contacts;
};

// The data asset comes first among the bases: it outlives the scene whose ships point at it.
struct ShipAssets {
    const game::Ship ship;
};

class ShipsScene : public ShipAssets, public game::testing::UnitsScene {
public:
    static constexpr const char* kConfigPath = "Tests/ShipsConfig";
    static constexpr const char* kShipLayer = "Ship";

    explicit ShipsScene(ShipSettings settings = {});

    // Loads the game scene; content runs inside the scene build after the standard objects.
    void Load(const std::function<void(ShipsScene&)>& content = {});

    // Press at `press` in the next frame and release at `release` in the frame after; runs both.
    void Tap(engine::Vec2 press, engine::Vec2 release);

    // Content helpers, for use inside Load's content. A route of one point holds the ship still.
    game::ShipComponent& AddShip(std::vector<engine::Vec3> route,
                                 engine::PathFollower::RouteEnd end = engine::PathFollower::RouteEnd::Stop);
    // A kinematic body with a small circle on the side's layer ("Blue" or "Red"), as walking soldiers
    // are; it records its contacts.
    ContactProbe& AddSoldierBody(const std::string& name, game::ETeamSide side, engine::Vec2 position,
                                 float radius = 0.25f);
};

}  // namespace ships_test
