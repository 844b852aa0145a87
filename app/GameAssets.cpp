#include "app/GameAssets.h"

#include "app/GameLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ShapeRenderer.h"
#include "units/troops/TroopTemplates.h"
#include "units/weapons/WeaponTemplates.h"

namespace game {

namespace {

constexpr engine::Color kBlue{0.20f, 0.42f, 0.90f, 1.0f};
constexpr engine::Color kRed{0.88f, 0.22f, 0.20f, 1.0f};

engine::Template Obstacle(const char* name, engine::Shape shape, engine::Vec2 size, engine::Color colour) {
    return engine::Template(name, [=](engine::SceneObject& root) {
        root.AddBehaviour<engine::ShapeRenderer>(shape, size, colour).SetOrderInLayer(1);
    });
}

// A formation at its spawn root. Its name holds the side's colour: the bot's weapons aim at the
// troops whose name holds "Blue".
engine::Template Formation(const char* name, const Troop& troop, const Soldier& soldier, engine::Color colour,
                           std::vector<engine::Vec2> offsets) {
    TroopFormationTemplateSettings settings;
    settings.name = name;
    settings.troop = &troop;
    settings.soldier = &soldier;
    settings.offsets = std::move(offsets);
    settings.layerName = troop.TeamSide() == ETeamSide::Down ? layers::kBlue : layers::kRed;
    settings.look.colour = colour;
    return MakeTroopFormationTemplate(settings);
}

ProjectileTemplate Shot(const char* name, const Projectile& projectile, ETeamSide side, engine::Vec2 size,
                        engine::Color colour) {
    ProjectileTemplateSettings settings;
    settings.name = name;
    settings.projectile = &projectile;
    settings.layerName = side == ETeamSide::Down ? layers::kBlueProjectile : layers::kRedProjectile;
    settings.size = size;
    settings.colour = colour;
    return MakeProjectileTemplate(settings);
}

// The formation shapes keep their soldiers shoulder to shoulder; on this field they march in open
// order, so that one stone or bolt takes a soldier or two rather than the whole troop.
constexpr float kFormationSpacing = 1.75f;

std::vector<engine::Vec2> OpenOrder(std::vector<engine::Vec2> offsets) {
    for (auto& offset : offsets) offset = offset * kFormationSpacing;
    return offsets;
}

}  // namespace

GameAssets::GameAssets() : bots("Sir Grumble\nLady Ashfield\nThe Iron Baron\nCaptain Mossbeard\nOld Widget") {
    bolt.type = EWeaponType::Ballista;
    stone.type = EWeaponType::Catapult;
    obstacles = {
        Obstacle("Rock", engine::Shape::Circle, {0.9f, 0.9f}, {0.50f, 0.50f, 0.52f, 1.0f}),
        Obstacle("Tree", engine::Shape::Circle, {1.1f, 1.1f}, {0.10f, 0.32f, 0.12f, 1.0f}),
        Obstacle("Crates", engine::Shape::Rectangle, {0.9f, 0.7f}, {0.55f, 0.38f, 0.20f, 1.0f}),
    };
    namespace shapes = TroopFormationShapes;
    formationsBlue = {
        Formation("BlueLine", troopBlue, soldierBlue, kBlue, OpenOrder(shapes::Line())),
        Formation("BlueWedge", troopBlue, soldierBlue, kBlue, OpenOrder(shapes::Wedge())),
        Formation("BlueBlock", troopBlue, soldierBlue, kBlue, OpenOrder(shapes::Block())),
    };
    formationsRed = {
        Formation("RedLine", troopRed, soldierRed, kRed, shapes::Mirrored(OpenOrder(shapes::Line()))),
        Formation("RedWedge", troopRed, soldierRed, kRed, shapes::Mirrored(OpenOrder(shapes::Wedge()))),
        Formation("RedBlock", troopRed, soldierRed, kRed, shapes::Mirrored(OpenOrder(shapes::Block()))),
    };

    PetardManTemplateSettings petard;
    petard.name = "BluePetardMan";
    petard.soldier = &soldierBlue;
    petard.layerName = layers::kBlue;
    petard.look.colour = {0.95f, 0.62f, 0.12f, 1.0f};
    petardManBlue = MakePetardManTemplate(petard);

    const engine::Color boltColour{0.25f, 0.18f, 0.10f, 1.0f};
    const engine::Color stoneColour{0.35f, 0.35f, 0.38f, 1.0f};
    ballistaBlue = MakeBallistaTemplate(ETeamSide::Down, ballista,
                                        Shot("BlueBolt", bolt, ETeamSide::Down, {0.12f, 0.6f}, boltColour));
    catapultBlue = MakeCatapultTemplate(
        ETeamSide::Down, catapult, Shot("BlueStone", stone, ETeamSide::Down, {0.35f, 0.35f}, stoneColour));
    ballistaRed = MakeBallistaTemplate(ETeamSide::Up, ballista,
                                       Shot("RedBolt", bolt, ETeamSide::Up, {0.12f, 0.6f}, boltColour));
    catapultRed = MakeCatapultTemplate(ETeamSide::Up, catapult,
                                       Shot("RedStone", stone, ETeamSide::Up, {0.35f, 0.35f}, stoneColour));
}

std::vector<const engine::Template*> GameAssets::Pointers(const std::vector<engine::Template>& templates) {
    std::vector<const engine::Template*> pointers;
    for (const auto& t : templates) pointers.push_back(&t);
    return pointers;
}

}  // namespace game
