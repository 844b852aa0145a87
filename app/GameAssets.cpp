/*
 * Builds the templates and unit data that the game scene instantiates. The constructor sets the
 * projectile types, builds the obstacles, runs the default army settings through ConfigureArmies,
 * then assembles the petard man and weapon templates from the drawing and shot helpers.
 * ConfigureArmies checks and stores the army settings and builds the blue formations at once,
 * while red ones are built by FormationsRed when a level first needs their size. Templates are
 * given addresses of the soldier, troop, weapon and projectile members, so the assets object has
 * to stay in place while they are used.
 */
#include "app/GameAssets.h"

#include <algorithm>
#include <stdexcept>

#include "app/GameArt.h"
#include "app/GameLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "units/troops/TroopTemplates.h"
#include "units/weapons/WeaponTemplates.h"

namespace game {

namespace {

using art::kBlue;
using art::kRed;

// The build function captures by value because it is kept in the returned template. The drawing is
// captured as a bare pointer, so its text must live as long as the template. Order 1 puts
// obstacles above the grass (-3) and the water lanes (-2).
engine::Template Obstacle(const char* name, const char* drawing, engine::Vec2 size) {
    return engine::Template(name, [=](engine::SceneObject& root) {
        root.AddBehaviour<engine::SpriteRenderer>(drawing, size).SetOrderInLayer(1);
    });
}

// Only the walk frames depend on petardMan; colour, fallen drawing, size and bursts are the same
// for both kinds of soldier of a side.
SoldierLook DrawnSoldier(ETeamSide side, bool petardMan) {
    SoldierLook look;
    look.colour = art::SideColour(side);
    look.walkFrames = petardMan ? art::PetardManWalk(side) : art::SoldierWalk(side);
    look.fallenArt = art::SoldierFallen(side);
    look.artSize = 0.85f;
    look.deathBurst = art::bursts::HitSparks();
    look.stepBurst = art::bursts::StepDust();
    return look;
}

WeaponArt DrawnWeapon(std::vector<std::string> frames, float size) {
    WeaponArt look;
    look.frames = std::move(frames);
    look.platformArt = art::kWeaponPlatform;
    look.highlightArt = art::kRing;
    look.size = size;
    return look;
}

// A formation at its spawn root. Its name holds the side's colour: the bot's weapons aim at the
// troops whose name holds "Blue".
engine::Template Formation(const char* name, const Troop& troop, const Soldier& soldier, engine::Color colour,
                           std::vector<engine::Vec2> offsets) {
    // Troop and soldier are passed on by address, so callers must hand in objects that outlive
    // this call, as MakeFormations does with members.
    TroopFormationTemplateSettings settings;
    settings.name = name;
    settings.troop = &troop;
    settings.soldier = &soldier;
    settings.offsets = std::move(offsets);
    settings.layerName = troop.TeamSide() == ETeamSide::Down ? layers::kBlue : layers::kRed;
    settings.look = DrawnSoldier(troop.TeamSide(), false);
    // Replaces the side colour that DrawnSoldier has just set with the caller's colour.
    settings.look.colour = colour;
    return MakeTroopFormationTemplate(settings);
}

ProjectileTemplate Shot(const char* name, const Projectile& projectile, ETeamSide side, engine::Vec2 size,
                        engine::Color colour, const char* drawing, engine::Vec2 drawingSize,
                        const char* shadow = "") {
    ProjectileTemplateSettings settings;
    settings.name = name;
    settings.projectile = &projectile;
    settings.layerName = side == ETeamSide::Down ? layers::kBlueProjectile : layers::kRedProjectile;
    settings.size = size;
    settings.colour = colour;
    settings.art = drawing;
    settings.artSize = drawingSize;
    settings.shadowArt = shadow;
    settings.landingBurst = art::bursts::LandingDust();
    return MakeProjectileTemplate(settings);
}

// Splits at commas and drops every space, even inside a name, and skips empty entries: "Line,
// Wedge,,Block" gives Line, Wedge and Block, while " , " gives an empty list.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    // The added comma closes the last name, which would otherwise never be pushed.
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

GameAssets::GameAssets() : bots("Sir Grumble\nLady Ashfield\nThe Iron Baron\nCaptain Mossbeard\nOld Widget") {
    bolt.type = EWeaponType::Ballista;
    stone.type = EWeaponType::Catapult;
    obstacles = {
        Obstacle("Rock", art::kRock, {1.1f, 1.1f}),
        Obstacle("Tree", art::kTree, {1.4f, 1.4f}),
        Obstacle("Crates", art::kCrates, {1.2f, 0.97f}),
    };
    // The default settings pass through the same checks as configured ones, so they must name a
    // known shape and at least one soldier, or construction throws.
    ConfigureArmies({});

    PetardManTemplateSettings petard;
    petard.name = "BluePetardMan";
    petard.soldier = &soldierBlue;
    petard.layerName = layers::kBlue;
    petard.look = DrawnSoldier(ETeamSide::Down, true);
    petardManBlue = MakePetardManTemplate(petard);

    const engine::Color boltColour{0.25f, 0.18f, 0.10f, 1.0f};
    const engine::Color stoneColour{0.35f, 0.35f, 0.38f, 1.0f};
    const auto boltShot = [&](const char* name, ETeamSide side) {
        return Shot(name, bolt, side, {0.12f, 0.6f}, boltColour, art::kBolt, {0.18f, 0.72f});
    };
    const auto stoneShot = [&](const char* name, ETeamSide side) {
        return Shot(name, stone, side, {0.35f, 0.35f}, stoneColour, art::kStone, {0.42f, 0.42f},
                    art::kStoneShadow);
    };
    const ProjectileTemplate blueBolt = boltShot("BlueBolt", ETeamSide::Down);
    const ProjectileTemplate blueStone = stoneShot("BlueStone", ETeamSide::Down);
    ballistaBlue = MakeBallistaTemplate(ETeamSide::Down, ballista, blueBolt, true,
                                        DrawnWeapon(art::BallistaFrames(), 1.3f));
    catapultBlue = MakeCatapultTemplate(ETeamSide::Down, catapult, blueStone, true,
                                        DrawnWeapon(art::CatapultFrames(), 1.4f));
    // Differs from the pre-placed ballista only in the fourth argument. Shot, look and size are
    // the same, so a change to one belongs in the other too.
    ballistaBlueDropped = MakeBallistaTemplate(ETeamSide::Down, ballista, blueBolt, false,
                                               DrawnWeapon(art::BallistaFrames(), 1.3f));
    catapultBlueDropped = MakeCatapultTemplate(ETeamSide::Down, catapult, blueStone, false,
                                               DrawnWeapon(art::CatapultFrames(), 1.4f));
    ballistaRed = MakeBallistaTemplate(ETeamSide::Up, ballista, boltShot("RedBolt", ETeamSide::Up), true,
                                       DrawnWeapon(art::BallistaFrames(), 1.3f));
    catapultRed = MakeCatapultTemplate(ETeamSide::Up, catapult, stoneShot("RedStone", ETeamSide::Up), true,
                                       DrawnWeapon(art::CatapultFrames(), 1.4f));
}

// Call this before a scene collects its formation pointers: it replaces the blue list and clears
// the red ones, which ends the life of the templates they point to.
void GameAssets::ConfigureArmies(const MirelModules::GameConfiguration::Armies& armies) {
    std::vector<std::string> names = SplitNames(armies.formations);
    if (names.empty())
        throw std::invalid_argument("The value of 'formations' (\"" + armies.formations +
                                    "\") names no formation");
    for (const std::string& name : names) {
        // One soldier is enough to test a name, since an empty result marks an unknown shape.
        if (TroopFormationShapes::Named(name, 1).empty()) {
            throw std::invalid_argument("The value of 'formations' (\"" + armies.formations +
                                        "\") names no formation shape '" + name + "' (Line, Wedge or Block)");
        }
    }
    if (armies.soldiers < 1)
        throw std::invalid_argument("The value of 'soldiers' (" + std::to_string(armies.soldiers) +
                                    ") leaves an army without soldiers");
    // Members change only after the checks above, so rejected settings leave the previous armies
    // in force.
    m_armies = armies;
    m_formationNames = std::move(names);
    // The lists are keyed by size alone, yet they also depend on the names and spacing, so old
    // entries would be wrong now.
    m_formationsRedBySize.clear();
    m_formationsBlue = MakeFormations(ETeamSide::Down, m_armies.soldiers);
}

// The cast cuts off fractions: with 6 soldiers and 0.5 more per level, level 4 adds 1.5, cut to 1,
// giving 7. Levels below 1 count as level 1.
int GameAssets::RedSoldiers(int levelNumber) const {
    const int growth =
        static_cast<int>(static_cast<float>(std::max(0, levelNumber - 1)) * m_armies.redSoldiersPerLevel);
    // A maximum below the base size is raised to it, so the cap never makes red smaller than blue.
    const int cap = std::max(m_armies.soldiers, m_armies.maxRedSoldiers);
    return std::min(cap, m_armies.soldiers + growth);
}

// Levels with the same soldier count share one list. Adding a size to the map does not move the
// others, so returned references hold until ConfigureArmies clears it.
const std::vector<engine::Template>& GameAssets::FormationsRed(int levelNumber) {
    const int soldiers = RedSoldiers(levelNumber);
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
        auto offsets = TroopFormationShapes::Named(name, soldiers, gap);
        // The red side takes the mirrored offsets of the same shape.
        if (!blue) offsets = TroopFormationShapes::Mirrored(std::move(offsets));
        const std::string templateName = (blue ? "Blue" : "Red") + name;
        formations.push_back(Formation(templateName.c_str(), blue ? troopBlue : troopRed,
                                       blue ? soldierBlue : soldierRed, blue ? kBlue : kRed,
                                       std::move(offsets)));
    }
    return formations;
}

// The pointers lead into the given vector, in its order, and hold only while that vector lives and
// is not resized.
std::vector<const engine::Template*> GameAssets::Pointers(const std::vector<engine::Template>& templates) {
    std::vector<const engine::Template*> pointers;
    for (const auto& t : templates) pointers.push_back(&t);
    return pointers;
}

}  // namespace game
