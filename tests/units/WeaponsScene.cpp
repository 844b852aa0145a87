/*
 * Turns a WeaponsConfig into configuration text, starts the shared unit scene with it and fills
 * that scene with weapons, projectiles and troops for the tests. Load must come before the content
 * helpers, because AddWeapon hangs its objects under the "Weapons" object created there. Shots are
 * recorded from the signal bus once loading is done. The objects point at data assets held in a
 * base of the scene, which therefore stay valid as long as the scene does.
 */
#include "tests/units/WeaponsScene.h"

#include <sstream>

#include "engine/core/Scene.h"
#include "input/DrawPath.h"
#include "units/UnitGroups.h"
#include "units/troops/TroopComponent.h"
#include "units/weapons/WeaponTemplates.h"

namespace game::testing {

namespace {

// The id is written without escaping, so it must hold no quotes or backslashes. Booleans are
// spelled out because the stream would print 1 or 0. A default ballista begins
// {"id":"ballista","radiusMin":1,"radiusMax":5.
void WriteRecord(std::ostringstream& json, const char* id, const WeaponRecord& r) {
    json << R"({"id":")" << id << R"(","radiusMin":)" << r.radiusMin << R"(,"radiusMax":)" << r.radiusMax
         << R"(,"reloadTime":)" << r.reloadTime << R"(,"damageRadius":)" << r.damageRadius
         << R"(,"dragAndDrop":)" << (r.dragAndDrop ? "true" : "false") << R"(,"autoShoot":)"
         << (r.autoShoot ? "true" : "false") << R"(,"force":)" << r.force << "}";
}

// The settings keep a pointer to the projectile, so callers pass the scene's own bolt or stone
// rather than a temporary. The layer name follows the side and must be one of those the
// constructor registers.
ProjectileTemplate ProjectileTemplateOf(const char* name, const Projectile& projectile, ETeamSide side) {
    ProjectileTemplateSettings settings;
    settings.name = name;
    settings.projectile = &projectile;
    settings.layerName = side == ETeamSide::Up ? "RedProjectile" : "BlueProjectile";
    return MakeProjectileTemplate(settings);
}

}  // namespace

std::string MakeConfigText(const WeaponsConfig& config) {
    std::ostringstream weapons;
    WriteRecord(weapons, "ballista", config.ballista);
    weapons << ",";
    WriteRecord(weapons, "catapult", config.catapult);
    // The records go in as a comma-separated list without brackets, to the overload that takes the
    // general options first.
    return MakeConfigText({.canControlRedWeapons = config.canControlRedWeapons}, weapons.str());
}

WeaponsScene::WeaponsScene(WeaponsConfig config)
    : UnitsScene({.configPath = kConfigPath,
                  .configText = MakeConfigText(config),
                  .seed = 77,
                  .layers = {{4, ProjectileComponent::WaterLayerName},
                             {5, "Touchdown"},
                             {8, "Blue"},
                             {9, "Red"},
                             {10, "BlueProjectile"},
                             {11, "RedProjectile"},
                             {13, "BlueCastle"},
                             {14, "RedCastle"}},
                  .uiEvents = true}) {
    // Projectiles pass through each other, as in the game's layer matrix.
    for (const char* a : {"BlueProjectile", "RedProjectile"}) {
        // The two loops cover all four ordered pairs, including a layer with itself, so shots of
        // the same side ignore each other too.
        for (const char* b : {"BlueProjectile", "RedProjectile"}) Physics().SetLayerCollision(a, b, false);
    }
    // The types are set here so that they are in place before Load can build templates from these
    // assets.
    bolt.type = EWeaponType::Ballista;
    stone.type = EWeaponType::Catapult;
}

WeaponsScene::~WeaponsScene() = default;

void WeaponsScene::Load(const std::function<void(WeaponsScene&)>& content) {
    LoadGameScene([this, content] {
        AddStandardObjects(true);
        // The troops the bot aims at need the path tool they would walk.
        Scene().CreateObject("DrawPath").AddBehaviour<DrawPath>();
        // The controller's object has to exist before the content runs, since AddWeapon looks it
        // up as the parent.
        Scene().CreateObject("Weapons").AddBehaviour<WeaponsController>();
        // Load may be called without content, and calling an empty std::function would throw.
        if (content) content(*this);
    });
    // Clearing and connecting after the build makes the count start at zero on each load. The
    // stored pointers are those of the weapon assets, so a test can compare a shot with
    // &scene->ballista.
    m_shots.clear();
    m_shotConnection =
        Bus().Connect<WeaponShootSignal>([this](const WeaponShootSignal& s) { m_shots.push_back(s.Weapon); });
}

// The result is dereferenced unchecked, so this may be called only once the object exists.
engine::SceneObject& WeaponsScene::Weapons() const { return *Scene().FindObject("Weapons", true); }

std::vector<ProjectileComponent*> WeaponsScene::Projectiles() const {
    return Scene().FindAll<ProjectileComponent>();
}

ProjectileTemplate WeaponsScene::BoltTemplate(ETeamSide side) const {
    return ProjectileTemplateOf("Bolt", bolt, side);
}

ProjectileTemplate WeaponsScene::StoneTemplate(ETeamSide side) const {
    return ProjectileTemplateOf("Stone", stone, side);
}

WeaponComponent& WeaponsScene::AddWeapon(const std::string& name, ETeamSide side, EWeaponType type,
                                         engine::Vec2 position, bool inScene) {
    // Any type other than Catapult builds a ballista.
    const bool isCatapult = type == EWeaponType::Catapult;
    auto recipe = isCatapult ? MakeCatapultTemplate(side, catapult, StoneTemplate(side), inScene)
                             : MakeBallistaTemplate(side, ballista, BoltTemplate(side), inScene);
    // Red weapons are turned by 180 degrees to face down the field, blue ones keep rotation 0.
    auto& object = Scene().Instantiate(recipe, {position.x, position.y, 0.0f},
                                       side == ETeamSide::Up ? 180.0f : 0.0f, &Weapons());
    object.SetName(name);
    return *object.GetBehaviour<WeaponComponent>();
}

engine::SceneObject& WeaponsScene::AddTroop(const std::string& name, engine::Vec2 position) {
    auto& troop = Scene().CreateObject(name);
    troop.SetPosition({position.x, position.y, 0.0f});
    // The blue asset is used whatever the name says, so a "FormationRed" differs from a blue troop
    // only by its name.
    troop.AddBehaviour<TroopComponent>(&troopBlue);
    return troop;
}

}  // namespace game::testing
