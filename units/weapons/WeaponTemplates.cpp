/*
 * Builds the recipe from which ballistas and catapults are made. MakeBallistaTemplate and
 * MakeCatapultTemplate fill a settings record through SidedWeaponSettings, add their own measures
 * and hand it to MakeWeaponTemplate, which checks it and wraps it in a lambda that assembles one
 * scene object per run. That lambda creates the visuals and child objects first, because the
 * weapon behaviour takes pointers to them, and adds WeaponLook last, because it needs the weapon
 * and the animator. Whether art frames were given decides between drawn sprites and plain coloured
 * shapes.
 */
#include "units/weapons/WeaponTemplates.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/ArrowRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "units/weapons/WeaponAnimator.h"
#include "units/weapons/WeaponComponent.h"
#include "units/weapons/WeaponLook.h"

namespace game {

namespace {

// Ends the template's name, so a blue ballista is called "BallistaBlue".
const char* SideName(ETeamSide side) { return side == ETeamSide::Up ? "Red" : "Blue"; }

engine::Color SideColour(ETeamSide side) {
    return side == ETeamSide::Up ? engine::Color{0.8f, 0.2f, 0.2f, 1.0f}
                                 : engine::Color{0.2f, 0.35f, 0.85f, 1.0f};
}

// What a ballista and a catapult share: the name with the side, the side, the data and the shot.
WeaponTemplateSettings SidedWeaponSettings(const char* kind, ETeamSide teamSide, const Weapon& weapon,
                                           ProjectileTemplate projectile, bool inScene) {
    // Grab radius, body size and colour keep the struct's defaults here; the callers overwrite
    // what differs for their kind.
    WeaponTemplateSettings settings;
    settings.name = std::string(kind) + SideName(teamSide);
    settings.teamSide = teamSide;
    // Only the address is kept, so the asset must outlive the template and the weapons built from
    // it.
    settings.weapon = &weapon;
    settings.projectileTemplate = std::move(projectile);
    settings.inScene = inScene;
    return settings;
}

}  // namespace

WeaponTemplate MakeWeaponTemplate(const WeaponTemplateSettings& settings) {
    // Both checks run when the template is made, so the lambda below can dereference the weapon
    // without testing it again.
    if (settings.weapon == nullptr) throw std::invalid_argument("MakeWeaponTemplate: no Weapon asset");
    if (!settings.projectileTemplate)
        throw std::invalid_argument("MakeWeaponTemplate: no projectile template");

    // The settings are captured by value because the callers pass a local that is gone once they
    // return.
    engine::Template recipe(settings.name, [settings](engine::SceneObject& root) {
        if (settings.teamSide == ETeamSide::Up) root.SetLocalRotation(180.0f);
        const bool catapult = settings.weapon->WeaponType() == EWeaponType::Catapult;
        // Without frames, any platform or highlight art in the settings is ignored too.
        const bool drawn = !settings.art.frames.empty();
        engine::SpriteRenderer* sprite = nullptr;
        engine::SpriteRenderer* highlight = nullptr;
        if (drawn) {
            if (!settings.art.platformArt.empty()) {
                root.CreateChild("Platform")
                    .AddBehaviour<engine::SpriteRenderer>(settings.art.platformArt,
                                                          engine::Vec2{settings.art.size, settings.art.size})
                    .SetArtColour(settings.art.platformColour.value_or(SideColour(settings.teamSide)));
            }
            if (!settings.art.highlightArt.empty()) {
                auto& glow = root.CreateChild("Highlight");
                // A quarter larger than the weapon and one layer below it, so the glow shows
                // around the edge: a size of 1.3 gives 1.625.
                highlight = &glow.AddBehaviour<engine::SpriteRenderer>(
                    settings.art.highlightArt,
                    engine::Vec2{settings.art.size * 1.25f, settings.art.size * 1.25f});
                highlight->SetColor({1.0f, 0.85f, 0.3f, 0.9f});
                highlight->SetOrderInLayer(4);
                highlight->SetEnabled(false);
            }
            sprite = &root.AddBehaviour<engine::SpriteRenderer>(
                settings.art.frames, engine::Vec2{settings.art.size, settings.art.size});
            sprite->SetOrderInLayer(5);
        } else {
            root.AddBehaviour<engine::ShapeRenderer>(
                    catapult ? engine::Shape::RoundedRectangle : engine::Shape::Rectangle, settings.size,
                    settings.colour)
                .SetOrderInLayer(5);
            // Carries the side's colour, since the body's colour is the same for both sides; a
            // body of 0.8 by 1.0 gets a banner of 0.32 by 0.4.
            root.CreateChild("Banner")
                .AddBehaviour<engine::ShapeRenderer>(engine::Shape::Circle, settings.size * 0.4f,
                                                     SideColour(settings.teamSide))
                .SetOrderInLayer(6);
        }

        // Unit length along x, stretched to the aim length by the weapon.
        auto& arrow = root.CreateChild("Arrow");
        if (drawn) {
            // Its width is taken before the weapon's y scale of 0.5.
            arrow.AddBehaviour<engine::ArrowRenderer>(0.16f, 0.45f, 0.5f).SetOrderInLayer(7);
        } else {
            arrow
                .AddBehaviour<engine::ShapeRenderer>(engine::Shape::Rectangle, engine::Vec2{1.0f, 0.3f},
                                                     engine::Color{1.0f, 1.0f, 1.0f, 0.8f})
                .SetOrderInLayer(7);
        }
        // A unit-radius disc, scaled to the damage radius by the weapon.
        auto& damageArea = root.CreateChild("DamageArea");
        // A 2 by 2 circle has radius 1, so the scale equals the radius in the weapon's frame:
        // scale 1.5 gives radius 1.5.
        damageArea
            .AddBehaviour<engine::ShapeRenderer>(engine::Shape::Circle, engine::Vec2{2.0f, 2.0f},
                                                 engine::Color{1.0f, 0.9f, 0.2f, 0.35f})
            .SetOrderInLayer(4);

        WeaponComponent::Authoring authoring;
        authoring.teamSide = settings.teamSide;
        authoring.weapon = settings.weapon;
        authoring.arrow = &arrow;
        authoring.deltaDistance = settings.grabRadius;
        authoring.projectileTemplate = settings.projectileTemplate;
        authoring.animator = &root.AddBehaviour<WeaponAnimator>();
        authoring.damageArea = &damageArea;
        authoring.inScene = settings.inScene;
        // Copied out before the next statement moves authoring away.
        auto* animator = authoring.animator;
        auto& weapon = root.AddBehaviour<WeaponComponent>(std::move(authoring));
        // The sprite is non-null exactly when drawn is true, which WeaponLook requires; highlight
        // stays null without highlight art.
        if (drawn)
            root.AddBehaviour<WeaponLook>(&weapon, animator, sprite, highlight,
                                          arrow.GetBehaviour<engine::Renderer2D>());
    });
    return {std::move(recipe), settings.weapon};
}

WeaponTemplate MakeBallistaTemplate(ETeamSide teamSide, const Weapon& weapon, ProjectileTemplate bolt,
                                    bool inScene, WeaponArt art) {
    WeaponTemplateSettings settings =
        SidedWeaponSettings("Ballista", teamSide, weapon, std::move(bolt), inScene);
    settings.art = std::move(art);
    // Used only for the plain shape; a drawn weapon takes its size from the art.
    settings.size = {0.8f, 1.0f};
    return MakeWeaponTemplate(settings);
}

WeaponTemplate MakeCatapultTemplate(ETeamSide teamSide, const Weapon& weapon, ProjectileTemplate stone,
                                    bool inScene, WeaponArt art) {
    WeaponTemplateSettings settings =
        SidedWeaponSettings("Catapult", teamSide, weapon, std::move(stone), inScene);
    settings.art = std::move(art);
    settings.size = {1.1f, 1.1f};
    // Wider than the default of 1.0 to go with the larger body: a press 1.1 away grabs a catapult
    // but not a ballista.
    settings.grabRadius = 1.2f;
    return MakeWeaponTemplate(settings);
}

}  // namespace game
