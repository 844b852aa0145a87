/*
 * Turns the prefabs file into PrefabData, checking each value as it is read. PrefabData::Read
 * hands each section to its own reader; drawings go through the shared DrawingReader, which also
 * records them, and bursts are looked up by name in the effects, which must therefore be read
 * beforehand. Each section ends with ExpectNoOtherFields, so a misspelt or surplus field is
 * reported instead of being ignored. The Look and Art methods later pick one side's values out of
 * the result for the unit templates.
 */
#include "battle/scene/PrefabData.h"

#include "battle/scene/EffectsData.h"
#include "battle/scene/GameLayers.h"

namespace game {

namespace {

using engine::DataNode;

// Fails with the list of the game's layers when the name is not one of them, so a typing error
// shows at start-up.
std::string ReadLayer(const DataNode& node, std::string_view key) {
    std::string layer = node.Text(key);
    if (!layers::IsGameLayer(layer)) node.Fail(key, "one of the game's layers (" + layers::Names() + ")");
    return layer;
}

// A side's units must not be on a layer of the enemy's colour, or they would kill their own side.
Sided<std::string> ReadSidedLayer(const DataNode& node, std::string_view key) {
    // ReadSided calls this once for "blue" and once for "red", with the side's name as the key to
    // read.
    return ReadSided(node, key, [](const DataNode& sides, std::string_view side) {
        std::string layer = ReadLayer(sides, side);
        const char* enemy = side == "blue" ? "Red" : "Blue";
        // The test looks for the enemy's colour anywhere in the layer's name, with its capital: a
        // blue layer containing "Red" fails, while one that names no colour passes.
        if (layer.find(enemy) != std::string::npos)
            sides.Fail(side, std::string("a layer that does not name the enemy's colour (") + enemy + ")");
        return layer;
    });
}

Sided<std::string> ReadSidedDrawing(const DataNode& node, std::string_view key, DrawingReader& drawings) {
    return ReadSided(
        node, key, [&](const DataNode& sides, std::string_view side) { return drawings.Read(sides, side); });
}

Sided<engine::Color> ReadSidedColour(const DataNode& node, std::string_view key) {
    return ReadSided(node, key,
                     [](const DataNode& sides, std::string_view side) { return sides.Colour(side); });
}

// Zero and negative values fail. Masses and durations are read with it too, so they must be above
// 0 as well.
float ReadSize(const DataNode& node, std::string_view key) {
    const float size = node.Number(key);
    if (size <= 0.0f) node.Fail(key, "a size above 0 (world units)");
    return size;
}

// Both sides of the area must be above 0; one of them being 0 is enough to fail.
engine::Vec2 ReadArea(const DataNode& node, std::string_view key) {
    const engine::Vec2 size = node.Vector2(key);
    if (size.x <= 0.0f || size.y <= 0.0f) node.Fail(key, "[width, height] above 0 (world units)");
    return size;
}

SoldierPrefab ReadSoldiers(const DataNode& node, const EffectsData& effects, DrawingReader& drawings) {
    SoldierPrefab soldiers;
    soldiers.radius = ReadSize(node, "radius");
    soldiers.artSize = ReadSize(node, "artSize");
    soldiers.colour = ReadSidedColour(node, "colour");
    soldiers.fallenColour = node.Colour("fallenColour");
    soldiers.layer = ReadSidedLayer(node, "layer");
    // Each side has its own list of frames, and neither may be empty, as ReadList demands at least
    // one drawing.
    soldiers.walkFrames = ReadSided(node, "walkFrames", [&](const DataNode& sides, std::string_view side) {
        return drawings.ReadList(sides, side);
    });
    soldiers.fallenArt = ReadSidedDrawing(node, "fallenArt", drawings);
    soldiers.deathBurst = effects.Named(node, "deathBurst");
    soldiers.stepBurst = effects.Named(node, "stepBurst");
    soldiers.petardManWalkFrames = drawings.ReadList(node, "petardManWalkFrames");
    node.ExpectNoOtherFields();
    return soldiers;
}

WeaponKindPrefab ReadWeaponKind(const DataNode& node, DrawingReader& drawings) {
    WeaponKindPrefab kind;
    kind.frames = drawings.ReadList(node, "frames");
    // The frames are told apart by their position in the list, so both the number and the order
    // matter.
    if (kind.frames.size() != 4)
        node.Fail("frames", "4 drawings: idle, aimed weakly, aimed strongly, released");
    kind.size = ReadSize(node, "size");
    kind.grabRadius = ReadSize(node, "grabRadius");
    node.ExpectNoOtherFields();
    return kind;
}

WeaponPrefabs ReadWeapons(const DataNode& node, DrawingReader& drawings) {
    WeaponPrefabs weapons;
    weapons.platformArt = drawings.Read(node, "platformArt");
    weapons.highlightArt = drawings.Read(node, "highlightArt");
    weapons.platformColour = ReadSidedColour(node, "platformColour");
    // Ballista and catapult have the same fields and share a reader; the platform and highlight
    // drawings around them serve both.
    weapons.ballista = ReadWeaponKind(node.Object("ballista"), drawings);
    weapons.catapult = ReadWeaponKind(node.Object("catapult"), drawings);
    node.ExpectNoOtherFields();
    return weapons;
}

ProjectileLook ReadProjectile(const DataNode& node, const EffectsData& effects, DrawingReader& drawings) {
    ProjectileLook projectile;
    projectile.mass = ReadSize(node, "mass");
    projectile.size = ReadArea(node, "size");
    projectile.colour = node.Colour("colour");
    projectile.art = drawings.Read(node, "art");
    projectile.artSize = ReadArea(node, "artSize");
    // The only optional field here: without it shadowArt keeps its default.
    if (node.Has("shadowArt")) projectile.shadowArt = drawings.Read(node, "shadowArt");
    projectile.landingBurst = effects.Named(node, "landingBurst");
    projectile.splashBursts = effects.NamedList(node, "splash");
    node.ExpectNoOtherFields();
    return projectile;
}

ProjectilePrefabs ReadProjectiles(const DataNode& node, const EffectsData& effects, DrawingReader& drawings) {
    ProjectilePrefabs projectiles;
    // The layer is given per side for bolts and stones together, so it stands here and not in each
    // projectile.
    projectiles.layer = ReadSidedLayer(node, "layer");
    projectiles.bolt = ReadProjectile(node.Object("bolt"), effects, drawings);
    projectiles.stone = ReadProjectile(node.Object("stone"), effects, drawings);
    node.ExpectNoOtherFields();
    return projectiles;
}

ShipPrefab ReadShip(const DataNode& node, const EffectsData& effects, DrawingReader& drawings) {
    ShipPrefab ship;
    ship.layer = ReadLayer(node, "layer");
    // Soldiers would take a ship on a side's layer for an enemy.
    if (ship.layer.find("Blue") != std::string::npos || ship.layer.find("Red") != std::string::npos)
        node.Fail("layer", "a layer that names neither side");
    ship.hullArt = drawings.Read(node, "hullArt");
    ship.hullArtSize = ReadArea(node, "hullArtSize");
    ship.blastArt = drawings.Read(node, "blastArt");
    // The blast is an object of its own within the ship, so it needs its own check for surplus
    // fields besides the ship's.
    const DataNode blast = node.Object("blast");
    ship.blastBursts = effects.NamedList(blast, "bursts");
    // Read as plain numbers, so 0 is accepted here, unlike for the sizes.
    ship.shakeStrength = blast.Number("shakeStrength");
    ship.shakeSeconds = blast.Number("shakeSeconds");
    blast.ExpectNoOtherFields();
    node.ExpectNoOtherFields();
    return ship;
}

CastlePrefab ReadCastles(const DataNode& node, const EffectsData& effects, DrawingReader& drawings) {
    CastlePrefab castles;
    castles.colliderSize = ReadArea(node, "colliderSize");
    castles.artSize = ReadArea(node, "artSize");
    castles.artOffset = ReadSided(
        node, "artOffset", [](const DataNode& sides, std::string_view side) { return sides.Vector2(side); });
    castles.layer = ReadSidedLayer(node, "layer");
    castles.art = ReadSided(node, "art", [&](const DataNode& sides, std::string_view side) {
        const DataNode states = sides.Object(side);
        // Braces evaluate their values from left to right, so the three drawings match CastleArt's
        // members and are recorded in this order.
        CastleArt art{drawings.Read(states, "standing"), drawings.Read(states, "damaged"),
                      drawings.Read(states, "fallen")};
        states.ExpectNoOtherFields();
        return art;
    });
    castles.smoke = effects.Named(node, "smoke");
    castles.rubble = effects.Named(node, "rubble");
    node.ExpectNoOtherFields();
    return castles;
}

std::vector<ObstaclePrefab> ReadObstacles(const DataNode& file, DrawingReader& drawings) {
    std::vector<ObstaclePrefab> obstacles;
    for (const DataNode& node : file.Objects("obstacles")) {
        // The values follow the order of ObstaclePrefab's members; a member added or moved there
        // must be matched here.
        obstacles.push_back({node.Text("name"), drawings.Read(node, "art"), ReadArea(node, "size"),
                             ReadSize(node, "colliderRadius")});
        node.ExpectNoOtherFields();
    }
    // An empty list is refused, so later code can count on having an obstacle to choose.
    if (obstacles.empty()) file.Fail("obstacles", "at least one obstacle");
    return obstacles;
}

PathToolPrefab ReadPathTool(const DataNode& node, const EffectsData& effects, DrawingReader& drawings) {
    PathToolPrefab tool;
    tool.lineWidth = ReadSize(node, "lineWidth");
    tool.lineColour = node.Colour("lineColour");
    tool.glowArt = drawings.Read(node, "glowArt");
    tool.glowSize = ReadArea(node, "glowSize");
    tool.glowColour = node.Colour("glowColour");
    tool.trailSeconds = ReadSize(node, "trailSeconds");
    tool.trailBurst = effects.Named(node, "trailBurst");
    node.ExpectNoOtherFields();
    return tool;
}

}  // namespace

// Picks the side's colour, frames and fallen drawing, and copies what both sides share. The layer
// is not part of the look and has to be taken from the prefab.
SoldierLook SoldierPrefab::Look(ETeamSide side) const {
    SoldierLook look;
    look.radius = radius;
    look.colour = colour.Of(side);
    look.fallenColour = fallenColour;
    look.walkFrames = walkFrames.Of(side);
    look.fallenArt = fallenArt.Of(side);
    look.artSize = artSize;
    look.deathBurst = deathBurst;
    look.stepBurst = stepBurst;
    return look;
}

// The blue side's look (Down is blue in Sided::Of) with only the walk frames exchanged, so a
// change to the blue soldiers' size, colour or bursts reaches the petard men too.
SoldierLook SoldierPrefab::PetardManLook() const {
    SoldierLook look = Look(ETeamSide::Down);
    look.walkFrames = petardManWalkFrames;
    return look;
}

// `kind` is the ballista or catapult of these prefabs: it gives the frames and size, and the
// platform and highlight come from the shared fields. The grab radius is not passed on.
WeaponArt WeaponPrefabs::Art(const WeaponKindPrefab& kind, ETeamSide side) const {
    WeaponArt art;
    art.frames = kind.frames;
    art.platformArt = platformArt;
    art.platformColour = platformColour.Of(side);
    art.highlightArt = highlightArt;
    art.size = kind.size;
    return art;
}

PrefabData PrefabData::Read(const DataNode& file, const EffectsData& effects, DrawingReader& drawings) {
    PrefabData data;
    data.soldiers = ReadSoldiers(file.Object("soldiers"), effects, drawings);
    data.weapons = ReadWeapons(file.Object("weapons"), drawings);
    data.projectiles = ReadProjectiles(file.Object("projectiles"), effects, drawings);
    data.ship = ReadShip(file.Object("ship"), effects, drawings);
    data.castles = ReadCastles(file.Object("castles"), effects, drawings);
    // Takes the whole file, because the obstacles are a list and not an object with fields.
    data.obstacles = ReadObstacles(file, drawings);
    data.pathTool = ReadPathTool(file.Object("pathTool"), effects, drawings);
    file.ExpectNoOtherFields();
    return data;
}

}  // namespace game
