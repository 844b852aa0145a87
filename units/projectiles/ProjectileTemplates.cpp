/*
 * Turns projectile settings into a recipe that builds the whole object: body, drawing, damage
 * collider, flight logic and flight end. The settings are checked when the template is made, so a
 * missing asset or layer fails there and not at a launch. Inside the recipe the order matters,
 * because the later behaviours take pointers to the parts built before them.
 */
#include "units/projectiles/ProjectileTemplates.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "units/projectiles/FlightEnd.h"
#include "units/projectiles/FlightShadow.h"
#include "units/projectiles/ProjectileComponent.h"

namespace game {

namespace {

// Small: the water it meets is the water right under the landing point.
constexpr float kTouchdownRadius = 0.05f;

// With no gravity or drag the body keeps its launch speed, so nothing but a contact changes its
// course.
engine::Rigidbody2D& AddFreeBody(engine::SceneObject& root, float mass) {
    auto& body = root.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
    body.SetGravityScale(0.0f);
    body.SetLinearDrag(0.0f);
    body.SetAngularDrag(0.0f);
    // A contact must not spin the drawing away from the direction it was turned to.
    body.SetFreezeRotation(true);
    // Continuous collision: a fast projectile could otherwise pass through a thin collider between
    // two physics steps.
    body.SetBullet(true);
    body.SetMass(mass);
    return body;
}

void AddDrawing(engine::SceneObject& root, const ProjectileLook& look, EWeaponType type) {
    if (look.art.empty()) {
        const engine::Shape shape =
            type == EWeaponType::Catapult ? engine::Shape::Circle : engine::Shape::Rectangle;
        root.AddBehaviour<engine::ShapeRenderer>(shape, look.size, look.colour).SetOrderInLayer(10);
    } else {
        root.AddBehaviour<engine::SpriteRenderer>(look.art, look.artSize).SetOrderInLayer(10);
    }
    // The shadow depends only on its own art, so a plain shape can have one too.
    if (look.shadowArt.empty()) return;
    auto& shadow = root.CreateChild("Shadow");
    auto& sprite = shadow.AddBehaviour<engine::SpriteRenderer>(look.shadowArt, look.artSize);
    // Below the projectile's 10, so the shadow is drawn under it.
    sprite.SetOrderInLayer(3);
    // The size handed over is the one on the ground, which the shadow keeps while its parent
    // grows.
    shadow.AddBehaviour<FlightShadow>(&sprite, look.artSize);
}

// A child on `layer` carrying a circle collider of `radius`.
engine::SceneObject& AddCollider(engine::SceneObject& root, const char* name, const std::string& layer,
                                 float radius) {
    auto& child = root.CreateChild(name);
    child.SetLayer(layer);
    child.AddBehaviour<engine::CircleCollider2D>(radius);
    return child;
}

}  // namespace

ProjectileTemplate MakeProjectileTemplate(const ProjectileTemplateSettings& settings) {
    if (settings.projectile == nullptr)
        throw std::invalid_argument("MakeProjectileTemplate: no Projectile asset");
    if (settings.layerName.empty()) throw std::invalid_argument("MakeProjectileTemplate: no layer name");

    // Captures the settings by value, because the recipe runs after this call has returned. The
    // projectile asset is still only a pointer and must outlive the template.
    auto recipe = [settings](engine::SceneObject& root) {
        const ProjectileLook& look = settings.look;
        root.SetLayer(settings.layerName);
        auto& body = AddFreeBody(root, look.mass);
        AddDrawing(root, look, settings.projectile->type);
        auto& damage = AddCollider(root, "DamageCollider", settings.layerName, 1.0f);
        auto& projectile = root.AddBehaviour<ProjectileComponent>(settings.projectile, &damage);
        // Stays null without a touchdown layer, which FlightEnd accepts.
        engine::SceneObject* touchdown = nullptr;
        if (!settings.touchdownLayerName.empty()) {
            touchdown = &AddCollider(root, "Touchdown", settings.touchdownLayerName, kTouchdownRadius);
            // A trigger reports the overlap without pushing the projectile off its landing point.
            touchdown->GetBehaviour<engine::CircleCollider2D>()->SetIsTrigger(true);
            // Off during the flight, or water crossed on the way would count as a splash.
            touchdown->SetActive(false);
        }
        root.AddBehaviour<FlightEnd>(
            &projectile, &body, touchdown,
            FlightEnd::Settings{look.landingBurst, look.splashBursts, settings.landingLingerSeconds,
                                settings.removeOnEnd});
    };
    return ProjectileTemplate{engine::Template(settings.name, recipe), settings.projectile};
}

}  // namespace game
