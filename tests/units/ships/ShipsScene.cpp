/*
 * Builds the battlefield for ship tests and offers ways to fill and use it. The constructor passes
 * speed and blast radius to the shared unit scene as config text. Load creates the ships' group
 * and then runs the test's content, which adds ships and soldier bodies. Tap plays a press and a
 * release, and the probes on the bodies record the contacts that follow.
 */
#include "tests/units/ships/ShipsScene.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "units/UnitGroups.h"

namespace ships_test {

std::string MakeConfigText(const ShipSettings& settings) {
    return game::testing::MakeConfigText(
        {.shipDamageRadius = settings.shipDamageRadius, .shipSpeed = settings.shipSpeed});
}

// Counts contacts that began, not those still open: the list only grows, so a soldier touching the
// ship again would count twice.
int ContactProbe::ShipContacts() const {
    int count = 0;
    for (const auto& contact : contacts) {
        if (contact.other != nullptr && contact.other->GetBehaviour<game::ShipComponent>() != nullptr)
            ++count;
    }
    return count;
}

// Only the configuration of the app-wide bindings: ships need no analytics.
ShipsScene::ShipsScene(ShipSettings settings)
    : UnitsScene({.configPath = kConfigPath,
                  .configText = MakeConfigText(settings),
                  .seed = 5,
                  .layers = {{8, "Blue"}, {9, "Red"}, {12, kShipLayer}},
                  .projectInstaller = false}) {}

// The Ships object is created before the content runs because AddShip uses it as the parent.
void ShipsScene::Load(const std::function<void(ShipsScene&)>& content) {
    LoadGameScene([this, content] {
        AddStandardObjects(false);
        Scene().CreateObject("Ships").AddBehaviour<game::ShipsController>();
        if (content) content(*this);
    });
}

void ShipsScene::Tap(engine::Vec2 press, engine::Vec2 release) {
    // The press and the release fall in consecutive frames, so both have been handled when the two
    // frames are over.
    Press(0, press);
    Release(1, release);
    RunFrames(2);
}

game::ShipComponent& ShipsScene::AddShip(std::vector<engine::Vec3> route,
                                         engine::PathFollower::RouteEnd end) {
    game::ShipTemplateSettings settings;
    settings.ship = &ship;
    settings.route = std::move(route);
    settings.routeEnd = end;
    settings.layerName = kShipLayer;
    auto& object = Scene().Instantiate(game::MakeShipTemplate(settings), Scene().FindObject("Ships", true));
    return *object.GetBehaviour<game::ShipComponent>();
}

// Any side other than Down is put on the Red layer. The kinematic body stays where the test places
// it.
ContactProbe& ShipsScene::AddSoldierBody(const std::string& name, game::ETeamSide side, engine::Vec2 position,
                                         float radius) {
    auto& soldier = Scene().CreateObject(name);
    soldier.SetLayer(side == game::ETeamSide::Down ? "Blue" : "Red");
    soldier.SetPosition({position.x, position.y, 0.0f});
    soldier.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
    soldier.AddBehaviour<engine::CircleCollider2D>(radius);
    return soldier.AddBehaviour<ContactProbe>();
}

}  // namespace ships_test
