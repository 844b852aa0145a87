/*
 * Turns the battlefield's data file into one layout value, section by section, checking the
 * numbers the scene depends on as it goes. Small helpers read the shapes that recur: a place for
 * each side, a list of places, the ship lanes. A value out of range is reported through Fail on
 * the node that holds it, with the key and what was expected. ExpectNoOtherFields comes last for
 * each node, after its known fields have been read, so a new field has to be read above that call.
 */
#include "battle/scene/BattlefieldLayout.h"

namespace game {

namespace {

using engine::DataNode;

Sided<engine::Vec3> ReadSidedPlace(const DataNode& node, std::string_view key) {
    return ReadSided(node, key,
                     [](const DataNode& sides, std::string_view side) { return sides.Vector3(side); });
}

std::vector<engine::Vec3> ReadPlaces(const DataNode& node, std::string_view key) {
    std::vector<engine::Vec3> places;
    // The file gives flat [x, y] pairs; z is filled in as 0.
    for (engine::Vec2 at : node.Vector2s(key)) places.push_back({at.x, at.y, 0.0f});
    // An empty list is an error here, so obstacleMarkers and petardMen each hold at least one
    // place in a finished layout.
    if (places.empty()) node.Fail(key, "at least one [x, y] place");
    return places;
}

std::vector<ShipLane> ReadShipLanes(const DataNode& file) {
    std::vector<ShipLane> lanes;
    for (const DataNode& node : file.Objects("shipLanes")) {
        // The values follow the member order of ShipLane: y, fromX, toX. Nothing requires fromX to
        // be the smaller, so a lane can run in either direction.
        lanes.push_back({node.Number("y"), node.Number("fromX"), node.Number("toX")});
        node.ExpectNoOtherFields();
    }
    return lanes;
}

}  // namespace

BattlefieldLayout BattlefieldLayout::Read(const DataNode& file, DrawingReader& drawings) {
    BattlefieldLayout layout;
    const DataNode camera = file.Object("camera");
    layout.cameraCentre = camera.Vector3("centre");
    layout.cameraHalfHeight = camera.Number("halfHeight");
    if (layout.cameraHalfHeight <= 0.0f) camera.Fail("halfHeight", "a height above 0 (world units)");
    layout.background = camera.Colour("background");
    camera.ExpectNoOtherFields();

    const DataNode grass = file.Object("grass");
    layout.grassArt = drawings.Read(grass, "art");
    layout.grassSize = grass.Vector2("size");
    grass.ExpectNoOtherFields();
    const DataNode water = file.Object("water");
    layout.waterArt = drawings.Read(water, "art");
    layout.waterSize = water.Vector2("size");
    layout.riverSize = water.Vector2("riverSize");
    if (layout.riverSize.x <= 0.0f || layout.riverSize.y <= 0.0f)
        water.Fail("riverSize", "[width, height] above 0 (world units)");
    water.ExpectNoOtherFields();

    layout.shipLanes = ReadShipLanes(file);
    layout.castles = ReadSidedPlace(file, "castles");
    layout.ballistae = ReadSidedPlace(file, "ballistae");
    layout.catapults = ReadSidedPlace(file, "catapults");
    layout.obstacleMarkers = ReadPlaces(file, "obstacleMarkers");
    const DataNode bounds = file.Object("pathBounds");
    layout.boundsLeftUpper = bounds.Vector3("leftUpper");
    layout.boundsRightLower = bounds.Vector3("rightLower");
    // With y up, the upper corner has the larger y: (-5, 3) and (5, -3) pass, while equal x or
    // equal y fails, so the bounds always enclose some area.
    if (layout.boundsLeftUpper.x >= layout.boundsRightLower.x ||
        layout.boundsLeftUpper.y <= layout.boundsRightLower.y)
        bounds.Fail("rightLower", "a corner right of and below leftUpper");
    bounds.ExpectNoOtherFields();
    layout.formationSpawns = ReadSidedPlace(file, "formationSpawns");
    layout.petardMen = ReadPlaces(file, "petardMen");
    file.ExpectNoOtherFields();
    return layout;
}

}  // namespace game
