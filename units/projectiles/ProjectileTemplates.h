#pragma once
// Templates of the projectiles the weapons launch: a free-flying body without gravity or drag, a
// shape to draw, and a child "DamageCollider" carrying a unit-radius collider that the weapon scales
// to its damage radius. The layer names the firing side ("...Blue..." / "...Red...") so the other
// side's soldiers and castles react to it. The projectile removes itself when it lands, hits
// something or falls into water.
#include <optional>
#include <string>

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

struct ProjectileTemplateSettings {
    std::string name = "Projectile";
    // Required; lives as long as the template.
    const Projectile* projectile = nullptr;
    // A defined layer, used by the body and the damage collider.
    std::string layerName;
    // With the weapon's force this sets the launch speed: speed = force / mass * fixed step.
    float mass = 0.1f;
    engine::Vec2 size{0.3f, 0.6f};
    engine::Color colour = engine::Color::Black();
    // A drawing instead of the coloured shape (pointing along +y, as the weapon turns it), and a
    // ground shadow that parts from it as the flight lifts it (see FlightShadow). Empty: none.
    std::string art;
    std::string shadowArt;
    engine::Vec2 artSize{0.3f, 0.6f};
    // Sent into the "Effects" particle system where the flight ends (not into water).
    std::optional<engine::ParticleBurst> landingBurst;
    // After landing the projectile stays this long, so an armed catapult stone gets a physics step
    // to touch what lies under it.
    float landingLingerSeconds = 0.06f;
    // False leaves the removal to effects wired to the projectile's events by the caller.
    bool removeOnEnd = true;
};

// Throws std::invalid_argument without a projectile asset or layer name.
ProjectileTemplate MakeProjectileTemplate(const ProjectileTemplateSettings& settings);

}  // namespace game
