#pragma once
// The ship template: a hull, a faint disc showing the blast radius, the damage collider child
// (switched on by the explosion), a kinematic body, the route follower and the ship behaviour. The
// blast radius and the sailing speed come from the game settings when the ship is injected.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/tween/PathFollower.h"
#include "units/ships/ShipComponent.h"
#include "vocabulary/UnitAssets.h"

namespace game {

struct ShipTemplateSettings {
    std::string name = "Ship";
    // Required; lives as long as the template.
    const Ship* ship = nullptr;
    // Required: world positions joined by straight segments. The ship starts on the first one.
    std::vector<engine::Vec3> route;
    engine::PathFollower::RouteEnd routeEnd = engine::PathFollower::RouteEnd::Loop;
    // A press at most this far from the ship grabs it.
    float tapRadius = ShipComponent::DefaultDeltaDistance;
    // Physics layer of the ship and its damage collider; empty keeps the default layer. The name must
    // be defined (engine::Layers) and must not contain "Red" or "Blue", or soldiers would read the
    // ship as an enemy of one side.
    std::string layerName;
    engine::Vec2 hullSize{1.6f, 0.7f};
    engine::Color hullColour{0.55f, 0.4f, 0.25f, 1.0f};
    // Drawings instead of the shapes: the hull (bow along +x; turned to face the way the route
    // starts) and the blast area (a unit disc). Empty: shapes.
    std::string hullArt;
    std::string blastArt;
    engine::Vec2 hullArtSize{2.0f, 1.0f};
};

// Throws std::invalid_argument without a ship asset or route, or with a layer name that names a side.
engine::Template MakeShipTemplate(const ShipTemplateSettings& settings);

}  // namespace game
