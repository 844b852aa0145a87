#pragma once
// Templates of the fighting units, for the scene content to hand to GameWorld (formations) and to
// place under the petard-men icon object.
//
// A formation is a walking root (TroopComponent) with one soldier per offset below it. A soldier is
// a small dynamic body without gravity on the soldiers' layer, a disc to draw, an animator and the
// soldier behaviour. Its death effects: the disc takes the fallen colour, the collider goes off (a
// corpse hits nothing, not even the enemy castle) and the corpse leaves the walking formation and
// slides to a stop where it fell (on the field, when one is given). A petard man is the same kind of
// body with the petard-man behaviour; its death also ends its run.
//
// The layer name decides who reacts to the unit: enemy soldiers and the enemy castle react to a name
// holding the side's colour ("Blue" for the blue side, "Red" for the red one). A name holding the
// other side's colour is refused, since the unit would then kill its own side.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "vocabulary/FieldRect.h"
#include "vocabulary/UnitAssets.h"

namespace game {

// How a unit is drawn: a disc of its colour, or, with walk frames, a drawing stepping through them
// as it walks (each frame an art resource name) that becomes the fallen drawing, flashes and fades
// when the unit dies.
struct SoldierLook {
    float radius = 0.22f;
    engine::Color colour{0.2f, 0.42f, 0.9f, 1.0f};
    engine::Color fallenColour{0.25f, 0.25f, 0.25f, 0.8f};
    std::vector<std::string> walkFrames;
    std::string fallenArt;
    // Width and height of the drawing in world units.
    float artSize = 0.8f;
    // Sent into the "Effects" particle system where the unit falls, and every few steps it walks
    // (drawn units only).
    std::optional<engine::ParticleBurst> deathBurst;
    std::optional<engine::ParticleBurst> stepBurst;
};

struct TroopFormationTemplateSettings {
    std::string name = "TroopFormation";
    // Required; both live as long as the template and name the same side.
    const Troop* troop = nullptr;
    const Soldier* soldier = nullptr;
    // Required: one soldier per offset from the formation root, in world units.
    std::vector<engine::Vec2> offsets;
    // The root's place relative to the spawn root it is created under.
    engine::Vec3 localPosition{};
    // A defined layer; empty keeps the default layer (then nothing of the enemy reacts to it).
    std::string layerName;
    SoldierLook look;
    // The field the soldiers stand on: the walk keeps the whole formation on it, and a flung corpse
    // slides to a stop on it. Unset: anywhere.
    std::optional<FieldRect> field;
};

struct PetardManTemplateSettings {
    std::string name = "PetardMan";
    // Required; its side chooses the target castle.
    const Soldier* soldier = nullptr;
    engine::Vec3 localPosition{};
    std::string layerName;
    SoldierLook look;
    // As for a formation's soldiers.
    std::optional<FieldRect> field;
};

// Throw std::invalid_argument for a missing asset, assets of two sides, no offsets, or a layer name
// holding the enemy's colour.
engine::Template MakeTroopFormationTemplate(const TroopFormationTemplateSettings& settings);
engine::Template MakePetardManTemplate(const PetardManTemplateSettings& settings);

// Offsets of the standard formations of `count` soldiers for the blue side, which faces up the
// field, with neighbours `gap` apart. Five soldiers make today's shapes.
namespace TroopFormationShapes {
inline constexpr float kGap = 0.6f;
// A row across the field.
std::vector<engine::Vec2> Line(int count = 5, float gap = kGap);
// A point in front, pairs stepping back on both sides.
std::vector<engine::Vec2> Wedge(int count = 5, float gap = kGap);
// Rows of at least three, each centred, the last one shorter when the count does not fill it.
std::vector<engine::Vec2> Block(int count = 5, float gap = kGap);
// The shape of that name ("Line", "Wedge", "Block"); empty for any other name.
std::vector<engine::Vec2> Named(std::string_view name, int count, float gap = kGap);
// The same formation facing down the field, for the red side.
std::vector<engine::Vec2> Mirrored(std::vector<engine::Vec2> offsets);
}  // namespace TroopFormationShapes

}  // namespace game
