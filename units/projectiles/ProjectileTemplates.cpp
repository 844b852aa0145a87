#include "units/projectiles/ProjectileTemplates.h"

#include <stdexcept>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "units/projectiles/FlightShadow.h"
#include "units/projectiles/ProjectileComponent.h"

namespace game {

ProjectileTemplate MakeProjectileTemplate(const ProjectileTemplateSettings& settings) {
    if (settings.projectile == nullptr)
        throw std::invalid_argument("MakeProjectileTemplate: no Projectile asset");
    if (settings.layerName.empty()) throw std::invalid_argument("MakeProjectileTemplate: no layer name");

    auto recipe = [settings](engine::SceneObject& root) {
        root.SetLayer(settings.layerName);
        auto& body = root.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
        body.SetGravityScale(0.0f);
        body.SetLinearDrag(0.0f);
        body.SetAngularDrag(0.0f);
        body.SetFreezeRotation(true);
        body.SetBullet(true);
        body.SetMass(settings.mass);
        const engine::Shape shape = settings.projectile->type == EWeaponType::Catapult
                                        ? engine::Shape::Circle
                                        : engine::Shape::Rectangle;
        if (settings.art.empty()) {
            root.AddBehaviour<engine::ShapeRenderer>(shape, settings.size, settings.colour)
                .SetOrderInLayer(10);
        } else {
            root.AddBehaviour<engine::SpriteRenderer>(settings.art, settings.artSize).SetOrderInLayer(10);
        }
        if (!settings.shadowArt.empty()) {
            auto& shadow = root.CreateChild("Shadow");
            auto& sprite = shadow.AddBehaviour<engine::SpriteRenderer>(settings.shadowArt, settings.artSize);
            sprite.SetOrderInLayer(3);
            shadow.AddBehaviour<FlightShadow>(&sprite, settings.artSize);
        }

        auto& colliderObj = root.CreateChild("DamageCollider");
        colliderObj.SetLayer(settings.layerName);
        colliderObj.AddBehaviour<engine::CircleCollider2D>(1.0f);

        auto& projectile = root.AddBehaviour<ProjectileComponent>(settings.projectile, &colliderObj);
        if (settings.landingBurst) {
            projectile.EventOnDestroy().AddListener([&root, burst = *settings.landingBurst] {
                if (auto* effects = engine::ParticleSystem::Named("Effects"))
                    effects->Emit(burst, root.Position());
            });
        }
        // A landed projectile rests on its landing point (the frame that saw it land may have carried
        // it a little past): flying on while it lingers, it would hit beyond the marker that showed
        // the player where it comes down.
        projectile.EventOnDestroy().AddListener([&root, &body, &projectile] {
            if (!projectile.WasDestroyed()) return;
            body.SetVelocity({0.0f, 0.0f});
            const engine::Vec2 landing = projectile.LandingPoint();
            root.SetPosition({landing.x, landing.y, root.Position().z});
        });
        if (!settings.removeOnEnd) return;
        engine::Ref<engine::SceneObject> self(&root);
        const float linger = settings.landingLingerSeconds;
        auto remove = [self](double seconds) {
            if (self && !self->IsDestroyPending()) self->GetScene().Destroy(*self, seconds);
        };
        // A landing leaves the stone a moment to hit; a contact ends the flight at once.
        projectile.EventOnDestroy().AddListener(
            [remove, &projectile, linger] { remove(projectile.WasDestroyed() ? linger : 0.0); });
        projectile.EventOnWater().AddListener([remove] { remove(0.0); });
    };
    return ProjectileTemplate{engine::Template(settings.name, recipe), settings.projectile};
}

}  // namespace game
