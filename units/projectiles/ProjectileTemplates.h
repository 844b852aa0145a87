#pragma once
// Templates of the projectiles the weapons launch: a free-flying body without gravity or drag, a
// shape to draw, and a child "DamageCollider" carrying a unit-radius collider that the weapon scales
// to its damage radius. The layer names the firing side ("...Blue..." / "...Red...") so the other
// side's soldiers and castles react to it. Where the flight ends, a child "Touchdown" comes on to
// meet the water the projectile came down in; FlightEnd then sends the effects and removes it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "vocabulary/UnitAssets.h"

namespace game {

// A projectile recipe together with its data asset, which the weapon reads without instantiating.
struct ProjectileTemplate {
    engine::Template recipe;
    const Projectile* projectile = nullptr;

    explicit operator bool() const { return !recipe.IsEmpty() && projectile != nullptr; }
};

// How a projectile is built and drawn, and what it sends where its flight ends.
struct ProjectileLook {
    // With the weapon's force this sets the launch speed: speed = force / mass * fixed step.
    float mass = 0.1f;
    engine::Vec2 size{0.3f, 0.6f};
    engine::Color colour = engine::Color::Black();
    // A drawing instead of the coloured shape (pointing along +y, as the weapon turns it), and a
    // ground shadow that parts from it as the flight lifts it (see FlightShadow). Empty: none.
    std::string art;
    std::string shadowArt;
    engine::Vec2 artSize{0.3f, 0.6f};
    // Sent into the "Effects" particle system where the flight ends on the ground or at a hit, and
    // where it comes down in water.
    std::optional<engine::ParticleBurst> landingBurst;
    std::vector<engine::ParticleBurst> splashBursts;
};

struct ProjectileTemplateSettings {
    std::string name = "Projectile";
    // Required; lives as long as the template.
    const Projectile* projectile = nullptr;
    // A defined layer, used by the body and the damage collider.
    std::string layerName;
    // The layer of the touchdown collider, which should meet the water and nothing else. Empty: the
    // projectile never meets water where it lands.
    std::string touchdownLayerName;
    ProjectileLook look;
    // After landing the projectile stays this long (and at least one physics step), so an armed
    // catapult stone touches what lies under it and the touchdown finds the water.
    float landingLingerSeconds = 0.06f;
    // False leaves the removal to effects wired to the projectile's events by the caller.
    bool removeOnEnd = true;
};

// Throws std::invalid_argument without a projectile asset or layer name.
ProjectileTemplate MakeProjectileTemplate(const ProjectileTemplateSettings& settings);

}  // namespace game
