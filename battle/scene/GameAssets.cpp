/*
 * Turns the scene's data into the templates for obstacles, shots, weapons, petard men and
 * formations. The constructor builds the ones that stay the same, shots before the weapons that
 * launch them. Formations come from ConfigureArmies, which the constructor runs once with default
 * values and which replaces them when called again. Blue formations have one size and are built at
 * once; red ones are built when a level first asks for their size. The template settings carry
 * addresses of unit data held in the assets, so that data has to outlive the templates.
 */
#include "battle/scene/GameAssets.h"

#include <algorithm>
#include <stdexcept>

#include "battle/scene/GameLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "units/troops/TroopTemplates.h"
#include "units/weapons/WeaponTemplates.h"

namespace game {

namespace {

// A bolt or stone that meets an obstacle ends there; soldiers and ships pass it by (see GameLayers).
engine::Template Obstacle(const ObstaclePrefab& obstacle) {
    // The lambda holds its own copy of the prefab, so the template does not depend on the argument
    // once this function has returned.
    return engine::Template(obstacle.name, [obstacle](engine::SceneObject& root) {
        root.AddBehaviour<engine::SpriteRenderer>(obstacle.art, obstacle.size).SetOrderInLayer(1);
        root.SetLayer(layers::kObstacles);
        root.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
        root.AddBehaviour<engine::CircleCollider2D>(obstacle.colliderRadius).SetIsTrigger(true);
    });
}

// A formation at its spawn root. Its name holds the side's colour: the bot's weapons aim at the
// troops whose name holds "Blue".
engine::Template Formation(const std::string& name, const Troop& troop, const Soldier& soldier,
                           const SoldierPrefab& prefab, const FieldRect& field,
                           std::vector<engine::Vec2> offsets) {
    // Troop and soldier are passed on by address. Hand in objects that live as long as the
    // template, as the members of GameAssets do, and never temporaries.
    TroopFormationTemplateSettings settings;
    settings.name = name;
    settings.troop = &troop;
    settings.soldier = &soldier;
    settings.offsets = std::move(offsets);
    settings.layerName = prefab.layer.Of(troop.TeamSide());
    settings.look = prefab.Look(troop.TeamSide());
    settings.field = field;
    return MakeTroopFormationTemplate(settings);
}

// Cuts at commas and drops spaces, even those inside a name. The comma added to the text flushes
// the last name, and empty pieces are skipped: "Line, ,Wedge" gives Line and Wedge. An empty text
// gives an empty list, which ConfigureArmies refuses.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    for (char c : text + ",") {
        if (c == ',') {
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else if (c != ' ') {
            name += c;
        }
    }
    return names;
}

}  // namespace

GameAssets::GameAssets(SceneData sceneData)
    : data(std::move(sceneData)),
      bots("Sir Grumble\nLady Ashfield\nThe Iron Baron\nCaptain Mossbeard\nOld Widget") {
    bolt.type = EWeaponType::Ballista;
    stone.type = EWeaponType::Catapult;
    for (const ObstaclePrefab& obstacle : data.prefabs.obstacles) obstacles.push_back(Obstacle(obstacle));
    // Default values stand in until a configuration is applied. They pass the same checks, so
    // defaults that name no known shape would make the constructor throw.
    ConfigureArmies({});

    const SoldierPrefab& soldiers = data.prefabs.soldiers;
    PetardManTemplateSettings petard;
    petard.name = "BluePetardMan";
    petard.soldier = &soldierBlue;
    petard.layerName = soldiers.layer.blue;
    petard.look = soldiers.PetardManLook();
    petard.field = Field();
    petardManBlue = MakePetardManTemplate(petard);

    const ProjectilePrefabs& shots = data.prefabs.projectiles;
    // Down is the blue side and Up the red one, here and in the rest of the file.
    boltBlue = MakeShot(shots.bolt, bolt, ETeamSide::Down, "BlueBolt");
    stoneBlue = MakeShot(shots.stone, stone, ETeamSide::Down, "BlueStone");
    boltRed = MakeShot(shots.bolt, bolt, ETeamSide::Up, "RedBolt");
    stoneRed = MakeShot(shots.stone, stone, ETeamSide::Up, "RedStone");
    // The shots must be built by now, since MakeWeapon hands over the shot template as it stands.
    // The last argument tells the pre-placed weapons from those dragged onto the field.
    ballistaBlue = MakeWeapon(ballista, ETeamSide::Down, boltBlue, true);
    catapultBlue = MakeWeapon(catapult, ETeamSide::Down, stoneBlue, true);
    ballistaBlueDropped = MakeWeapon(ballista, ETeamSide::Down, boltBlue, false);
    catapultBlueDropped = MakeWeapon(catapult, ETeamSide::Down, stoneBlue, false);
    ballistaRed = MakeWeapon(ballista, ETeamSide::Up, boltRed, true);
    catapultRed = MakeWeapon(catapult, ETeamSide::Up, stoneRed, true);
}

ProjectileTemplate GameAssets::MakeShot(const ProjectileLook& look, const Projectile& projectile,
                                        ETeamSide side, const char* name) const {
    ProjectileTemplateSettings settings;
    settings.name = name;
    settings.projectile = &projectile;
    settings.layerName = data.prefabs.projectiles.layer.Of(side);
    settings.touchdownLayerName = layers::kTouchdown;
    settings.look = look;
    return MakeProjectileTemplate(settings);
}

WeaponTemplate GameAssets::MakeWeapon(const Weapon& weapon, ETeamSide side, const ProjectileTemplate& shot,
                                      bool inScene) const {
    const WeaponPrefabs& prefabs = data.prefabs.weapons;
    // Any type but Ballista is taken for a catapult. The name joins kind and side, so a ballista
    // for Down becomes "BallistaBlue", whether it is pre-placed or dropped.
    const bool isBallista = weapon.WeaponType() == EWeaponType::Ballista;
    const WeaponKindPrefab& kind = isBallista ? prefabs.ballista : prefabs.catapult;
    WeaponTemplateSettings settings;
    settings.name =
        std::string(isBallista ? "Ballista" : "Catapult") + (side == ETeamSide::Down ? "Blue" : "Red");
    settings.teamSide = side;
    settings.weapon = &weapon;
    settings.projectileTemplate = shot;
    settings.grabRadius = kind.grabRadius;
    settings.inScene = inScene;
    settings.art = prefabs.Art(kind, side);
    return MakeWeaponTemplate(settings);
}

// All values are checked before the first member changes, so a refused configuration leaves the
// earlier armies in place.
void GameAssets::ConfigureArmies(const MirelModules::GameConfiguration::Armies& armies) {
    std::vector<std::string> names = SplitNames(armies.formations);
    if (names.empty())
        throw std::invalid_argument("The value of 'formations' (\"" + armies.formations +
                                    "\") names no formation");
    for (const std::string& name : names) {
        // Asking for the shape with a single soldier is just a test of the name: no offsets means
        // no such shape.
        if (TroopFormationShapes::Named(name, 1).empty()) {
            throw std::invalid_argument("The value of 'formations' (\"" + armies.formations +
                                        "\") names no formation shape '" + name + "' (Line, Wedge or Block)");
        }
    }
    if (armies.soldiers < 1)
        throw std::invalid_argument("The value of 'soldiers' (" + std::to_string(armies.soldiers) +
                                    ") leaves an army without soldiers");
    m_armies = armies;
    m_formationNames = std::move(names);
    // Red formations built so far have the old shapes and spacing, so they go. Pointers and
    // references to earlier formations, red or blue, end here: call this before a scene takes
    // them. MakeFormations reads the members set above, so it comes last.
    m_formationsRedBySize.clear();
    m_formationsBlue = MakeFormations(ETeamSide::Down, m_armies.soldiers);
}

// With 10 soldiers, 3 fewer on the first level and 0.5 more per level, level 1 gives 7, level 2
// gives 10 (0.5 is cut to 0) and level 4 gives 11 (1.5 is cut to 1). The cap is never below the
// base size, so a small maximum stops the growth but does not shrink the army.
int GameAssets::RedSoldiers(int levelNumber) const {
    if (levelNumber <= 1) return std::max(1, m_armies.soldiers - m_armies.firstLevelRedFewer);
    const int growth =
        static_cast<int>(static_cast<float>(std::max(0, levelNumber - 1)) * m_armies.redSoldiersPerLevel);
    const int cap = std::max(m_armies.soldiers, m_armies.maxRedSoldiers);
    return std::min(cap, m_armies.soldiers + growth);
}

const std::vector<engine::Template>& GameAssets::FormationsRed(int levelNumber) {
    const int soldiers = RedSoldiers(levelNumber);
    // Levels with the same size share one entry. A std::map does not move its elements when it
    // grows, so references returned earlier stay valid until ConfigureArmies clears the map.
    auto found = m_formationsRedBySize.find(soldiers);
    if (found == m_formationsRedBySize.end())
        found = m_formationsRedBySize.emplace(soldiers, MakeFormations(ETeamSide::Up, soldiers)).first;
    return found->second;
}

// On this field the soldiers march in open order, so that one stone or bolt takes a soldier or two
// rather than the whole troop.
std::vector<engine::Template> GameAssets::MakeFormations(ETeamSide side, int soldiers) const {
    const bool blue = side == ETeamSide::Down;
    const float gap = TroopFormationShapes::kGap * m_armies.spacing;
    std::vector<engine::Template> formations;
    for (const std::string& name : m_formationNames) {
        // Red takes the mirrored offsets of the same shape, and the name joins colour and shape,
        // as in "BlueWedge".
        auto offsets = TroopFormationShapes::Named(name, soldiers, gap);
        if (!blue) offsets = TroopFormationShapes::Mirrored(std::move(offsets));
        const std::string templateName = (blue ? "Blue" : "Red") + name;
        formations.push_back(Formation(templateName, blue ? troopBlue : troopRed,
                                       blue ? soldierBlue : soldierRed, data.prefabs.soldiers, Field(),
                                       std::move(offsets)));
    }
    return formations;
}

FieldRect GameAssets::Field() const {
    // The field is centred on the origin: grass of 20 by 30 gives the corners (-10, -15) and (10,
    // 15).
    const engine::Vec2 half = data.battlefield.grassSize * 0.5f;
    return {-half, half};
}

// The pointers lead into the given vector and own nothing. It must outlive them and must not grow
// or be reassigned meanwhile, so do not pass a temporary.
std::vector<const engine::Template*> GameAssets::Pointers(const std::vector<engine::Template>& templates) {
    std::vector<const engine::Template*> pointers;
    for (const auto& t : templates) pointers.push_back(&t);
    return pointers;
}

}  // namespace game
