#pragma once
// Templates of the weapons: a body shape or drawing, the aiming arrow and the landing-area marker as children
// (both hidden until aimed), an animator for the "OnClick" / "OnRelease" triggers and the weapon
// behaviour. Red weapons are built turned by half a turn, so their arrow and marker, placed in the
// weapon's own frame, point at the blue side. A weapon has no collider of its own: its projectiles
// start inside it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "units/projectiles/ProjectileTemplates.h"
#include "vocabulary/TeamEnums.h"
#include "vocabulary/UnitAssets.h"

namespace game {

// Drawn weapons (see WeaponLook): the frames idle, aimed weakly, aimed strongly and just released,
// a platform drawing tinted in the side's colour and the glow shown while the player holds the
// weapon. Without frames the weapon is a coloured shape.
struct WeaponArt {
    std::vector<std::string> frames;
    std::string platformArt;
    // The platform's tint; unset: the side's usual colour.
    std::optional<engine::Color> platformColour;
    std::string highlightArt;
    float size = 1.3f;
};

struct WeaponTemplateSettings {
    std::string name = "Weapon";
    ETeamSide teamSide = ETeamSide::Down;
    // Required; lives as long as the template.
    const Weapon* weapon = nullptr;
    // Required: the projectile launched at each shot.
    ProjectileTemplate projectileTemplate;
    // A press at most this far from the weapon grabs it.
    float grabRadius = 1.0f;
    // False for the copy placed by dragging from the interface.
    bool inScene = true;
    engine::Vec2 size{0.9f, 0.9f};
    engine::Color colour{0.45f, 0.3f, 0.15f, 1.0f};
    WeaponArt art;
};

// A weapon recipe together with the Weapon asset its weapon behaviour carries, so that what is
// placed from it (DragWeapon) reads the weapon without instantiating it. Usable wherever a plain
// template is.
struct WeaponTemplate {
    engine::Template recipe;
    const Weapon* weapon = nullptr;

    operator const engine::Template&() const { return recipe; }
    explicit operator bool() const { return !recipe.IsEmpty() && weapon != nullptr; }
};

// Throws std::invalid_argument without a weapon asset or projectile template.
WeaponTemplate MakeWeaponTemplate(const WeaponTemplateSettings& settings);

// The two kinds with their usual look; the weapon asset decides the configuration record.
WeaponTemplate MakeBallistaTemplate(ETeamSide teamSide, const Weapon& weapon, ProjectileTemplate bolt,
                                    bool inScene = true, WeaponArt art = {});
WeaponTemplate MakeCatapultTemplate(ETeamSide teamSide, const Weapon& weapon, ProjectileTemplate stone,
                                    bool inScene = true, WeaponArt art = {});

}  // namespace game
