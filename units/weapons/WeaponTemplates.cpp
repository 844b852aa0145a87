#include "units/weapons/WeaponTemplates.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/ShapeRenderer.h"
#include "units/weapons/WeaponAnimator.h"
#include "units/weapons/WeaponComponent.h"

namespace game {

namespace {

const char* SideName(ETeamSide side) { return side == ETeamSide::Up ? "Red" : "Blue"; }

engine::Color SideColour(ETeamSide side) {
    return side == ETeamSide::Up ? engine::Color{0.8f, 0.2f, 0.2f, 1.0f}
                                 : engine::Color{0.2f, 0.35f, 0.85f, 1.0f};
}

// What a ballista and a catapult share: the name with the side, the side, the data and the shot.
WeaponTemplateSettings SidedWeaponSettings(const char* kind, ETeamSide teamSide, const Weapon& weapon,
                                           ProjectileTemplate projectile, bool inScene) {
    WeaponTemplateSettings settings;
    settings.name = std::string(kind) + SideName(teamSide);
    settings.teamSide = teamSide;
    settings.weapon = &weapon;
    settings.projectileTemplate = std::move(projectile);
    settings.inScene = inScene;
    return settings;
}

}  // namespace

WeaponTemplate MakeWeaponTemplate(const WeaponTemplateSettings& settings) {
    if (settings.weapon == nullptr) throw std::invalid_argument("MakeWeaponTemplate: no Weapon asset");
    if (!settings.projectileTemplate)
        throw std::invalid_argument("MakeWeaponTemplate: no projectile template");

    engine::Template recipe(settings.name, [settings](engine::SceneObject& root) {
        if (settings.teamSide == ETeamSide::Up) root.SetLocalRotation(180.0f);
        const bool catapult = settings.weapon->WeaponType() == EWeaponType::Catapult;
        root.AddBehaviour<engine::ShapeRenderer>(
                catapult ? engine::Shape::RoundedRectangle : engine::Shape::Rectangle, settings.size,
                settings.colour)
            .SetOrderInLayer(5);
        root.CreateChild("Banner")
            .AddBehaviour<engine::ShapeRenderer>(engine::Shape::Circle, settings.size * 0.4f,
                                                 SideColour(settings.teamSide))
            .SetOrderInLayer(6);

        // A bar of unit length, stretched to the aim length by the weapon.
        auto& arrow = root.CreateChild("Arrow");
        arrow
            .AddBehaviour<engine::ShapeRenderer>(engine::Shape::Rectangle, engine::Vec2{1.0f, 0.3f},
                                                 engine::Color{1.0f, 1.0f, 1.0f, 0.8f})
            .SetOrderInLayer(7);
        // A unit-radius disc, scaled to the damage radius by the weapon.
        auto& damageArea = root.CreateChild("DamageArea");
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
        root.AddBehaviour<WeaponComponent>(std::move(authoring));
    });
    return {std::move(recipe), settings.weapon};
}

WeaponTemplate MakeBallistaTemplate(ETeamSide teamSide, const Weapon& weapon, ProjectileTemplate bolt,
                                    bool inScene) {
    WeaponTemplateSettings settings =
        SidedWeaponSettings("Ballista", teamSide, weapon, std::move(bolt), inScene);
    settings.size = {0.8f, 1.0f};
    return MakeWeaponTemplate(settings);
}

WeaponTemplate MakeCatapultTemplate(ETeamSide teamSide, const Weapon& weapon, ProjectileTemplate stone,
                                    bool inScene) {
    WeaponTemplateSettings settings =
        SidedWeaponSettings("Catapult", teamSide, weapon, std::move(stone), inScene);
    settings.size = {1.1f, 1.1f};
    settings.grabRadius = 1.2f;
    return MakeWeaponTemplate(settings);
}

}  // namespace game
