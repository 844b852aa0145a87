/*
 * Builds the battlefield for the troop tests in code. Load turns the assets, offsets and field
 * into one formation template per side, then has LoadGameScene run BuildContent, which creates the
 * controllers, castles, petard men and spawn roots and finally the game world. The public settings
 * are read during Load, so they must be set before it. Afterwards tests drive the scene by firing
 * signals and find units by searching the live scene.
 */
#include "tests/units/troops/TroopsScene.h"

#include "battle/GameInstaller.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "input/DrawPath.h"
#include "input/GameWorldBounds.h"
#include "input/UITouchDetector.h"
#include "screens/SceneLoader.h"
#include "tests/battle/StandInViews.h"
#include "units/UnitGroups.h"
#include "units/troops/TroopTemplates.h"
#include "vocabulary/Signals.h"

namespace troops_test {

using game::ETeamSide;

// The qualified name matters: a plain call would look up this function instead of the shared
// helper. Fields are matched by name, so the order of TroopSettings need not follow the helper's.
std::string MakeConfigText(const TroopSettings& settings) {
    return game::testing::MakeConfigText({.levelTime = settings.levelTime,
                                          .troopDurationPath = settings.troopDurationPath,
                                          .botAiDrawPath = settings.botAiDrawPath});
}

// The base is built before this class's own members, so nothing passed here may read the offsets,
// positions or field. The layer names carry the colours that decide whether a contact kills a
// soldier, so renaming one changes who dies.
TroopsScene::TroopsScene(TroopSettings settings)
    : UnitsScene({.configPath = kConfigPath,
                  .configText = MakeConfigText(settings),
                  .seed = 7,
                  .layers = {{8, kBlueLayer},
                             {9, kRedLayer},
                             {10, kBlueProjectileLayer},
                             {11, kRedProjectileLayer},
                             {12, kCastleBlueLayer},
                             {13, kCastleRedLayer}}}) {}

void TroopsScene::Load() {
    game::TroopFormationTemplateSettings blue;
    blue.name = "FormationBlue";
    blue.troop = &m_troopBlue;
    blue.soldier = &m_soldierBlue;
    blue.offsets = blueOffsets;
    blue.layerName = kBlueLayer;
    blue.field = field;
    // Copying blue hands the field on to red. Anything set on blue above this line is shared, so
    // each setting that differs by side has to be overwritten below.
    game::TroopFormationTemplateSettings red = blue;
    red.name = "FormationRed";
    red.troop = &m_troopRed;
    red.soldier = &m_soldierRed;
    red.offsets = redOffsets;
    red.layerName = kRedLayer;
    // Both lists must be complete before LoadGameScene, because BuildContent passes pointers to
    // their elements to the game world. Growing them later could move the templates and leave
    // those pointers dangling.
    m_formationsBlue = {game::MakeTroopFormationTemplate(blue)};
    m_formationsRed = {game::MakeTroopFormationTemplate(red)};
    LoadGameScene([this] { BuildContent(); });
}

void TroopsScene::BuildContent() {
    engine::Scene& scene = Scene();
    auto& installer = scene.CreateObject("SceneContext").AddBehaviour<game::GameInstaller>();
    AddMainCamera();
    scene.CreateObject("Ships").AddBehaviour<game::ShipsController>();
    scene.CreateObject("Weapons").AddBehaviour<game::WeaponsController>();
    scene.CreateObject("Soldiers").AddBehaviour<game::SoldiersController>();
    auto& castles = scene.CreateObject("Castles");
    castles.AddBehaviour<game::CastlesController>();
    scene.CreateObject("SceneLoader").AddBehaviour<game::SceneLoader>(0);
    scene.CreateObject("DrawPath").AddBehaviour<game::DrawPath>();
    scene.CreateObject("TouchDetector").AddBehaviour<game::UITouchDetector>();
    auto& bounds = scene.CreateObject("Bounds");
    // The two corner markers are created first because the bounds component takes their addresses.
    // They span x from -5 to 5 and y from -9 to 9.
    auto& leftUpper = scene.CreateObject("LeftUpper", &bounds);
    leftUpper.SetPosition({-5, 9, 0});
    auto& rightLower = scene.CreateObject("RightLower", &bounds);
    rightLower.SetPosition({5, -9, 0});
    bounds.AddBehaviour<game::GameWorldBounds>(&leftUpper, &rightLower);
    game::testing::BuildBareStandInViews(scene);
    AddLevelTimer();

    // Makes a castle under the common parent, with a 2 by 1 box collider and no rigid body of its
    // own. The asset is passed on by address, so it has to be one of the members that outlive the
    // scene.
    auto castle = [&](const char* name, engine::Vec3 position, const game::Castle& asset,
                      const char* layer) -> game::CastleComponent& {
        auto& object = scene.CreateObject(name, &castles);
        object.SetPosition(position);
        object.SetLayer(layer);
        object.AddBehaviour<engine::BoxCollider2D>(engine::Vec2{2.0f, 1.0f});
        return object.AddBehaviour<game::CastleComponent>(&asset);
    };
    game::CastleComponent* blueCastle = nullptr;
    game::CastleComponent* redCastle = nullptr;
    // Exactly one of the two red branches runs, so both pointers are set before the installer gets
    // them. The flag changes only the creation order; the installer receives blue first either
    // way.
    if (redCastleFirst) redCastle = &castle("CastleRed", redCastlePosition, m_castleRed, kCastleRedLayer);
    blueCastle = &castle("CastleBlue", blueCastlePosition, m_castleBlue, kCastleBlueLayer);
    if (!redCastleFirst) redCastle = &castle("CastleRed", redCastlePosition, m_castleRed, kCastleRedLayer);
    installer.SetCastleComponents(blueCastle, redCastle);
    installer.SetBotSettingsCollection(&m_bots);

    auto& icons = scene.CreateObject("IconUnitObjects");
    auto& petardObject = scene.CreateObject("PetardMen", &icons);
    // Switched off before the petard men are added, so they start out hidden until the icon
    // selection is signalled.
    petardObject.SetActive(false);
    for (std::size_t i = 0; i < petardMen.size(); ++i) {
        // The index keeps names distinct, as in PetardMan0 and PetardMan1, while the side picks
        // both the soldier asset and the matching layer.
        auto [side, position] = petardMen[i];
        game::PetardManTemplateSettings petard;
        petard.name = "PetardMan" + std::to_string(i);
        petard.soldier = &SoldierAsset(side);
        petard.localPosition = position;
        petard.layerName = side == ETeamSide::Down ? kBlueLayer : kRedLayer;
        petard.field = field;
        scene.Instantiate(game::MakePetardManTemplate(petard), &petardObject);
    }

    game::GameWorld::Authoring authoring;
    authoring.iconUnits.push_back({game::EIconUnitType::PetardMan, &petardObject});
    // The spawn roots are bare objects that only mark positions; the walk tests measure from these
    // same blueSpawn and redSpawn values.
    authoring.troopFormationBlueSpawnRoot = &scene.CreateObject("BlueSpawn");
    authoring.troopFormationBlueSpawnRoot->SetPosition(blueSpawn);
    authoring.troopFormationRedSpawnRoot = &scene.CreateObject("RedSpawn");
    authoring.troopFormationRedSpawnRoot->SetPosition(redSpawn);
    for (const auto& t : m_formationsBlue) authoring.troopFormationBlueTemplates.push_back(&t);
    for (const auto& t : m_formationsRed) authoring.troopFormationRedTemplates.push_back(&t);
    AddGameWorld(std::move(authoring));
    // Left empty by default, and calling an empty std::function throws, hence the check. It runs
    // after the game world is added, so extra content can rely on everything built above.
    if (extraContent) extraContent(scene);
}

// Resolved from the scene's container at each call, so it is usable only once Load has built the
// scene.
game::DrawPath& TroopsScene::Path() { return Scene().Container().Resolve<game::DrawPath>(); }
game::CastleComponent& TroopsScene::CastleBlue() {
    return *Scene().FindObject("CastleBlue", true)->GetBehaviour<game::CastleComponent>();
}
game::CastleComponent& TroopsScene::CastleRed() {
    return *Scene().FindObject("CastleRed", true)->GetBehaviour<game::CastleComponent>();
}

const game::Soldier& TroopsScene::SoldierAsset(ETeamSide side) const {
    return side == ETeamSide::Down ? m_soldierBlue : m_soldierRed;
}

// Goes through the bus as a selection in the game would, so Load must have built the game world to
// receive it.
void TroopsScene::SpawnFormations() { Bus().Fire(game::TroopFormationSelectedPopupSignal{0}); }

// Returns the first formation of the side, inactive ones included, or null before the spawn and
// after the formation is destroyed. Callers that dereference it directly need a spawned formation.
game::TroopComponent* TroopsScene::Formation(ETeamSide side) {
    for (auto* troop : Scene().FindAll<game::TroopComponent>(true)) {
        if (troop->Troop()->TeamSide() == side) return troop;
    }
    return nullptr;
}

// A snapshot of pointers owned by the scene, to be fetched again after objects are destroyed. It
// does not filter by death, so callers check WasDied themselves. Inactive soldiers are left out
// unless asked for.
std::vector<game::SoldierComponent*> TroopsScene::Soldiers(ETeamSide side, bool includeInactive) {
    std::vector<game::SoldierComponent*> found;
    for (auto* soldier : Scene().FindAll<game::SoldierComponent>(includeInactive)) {
        if (soldier->Soldier()->TeamSide() == side) found.push_back(soldier);
    }
    return found;
}

std::vector<game::PetardMan*> TroopsScene::PetardMen() { return Scene().FindAll<game::PetardMan>(true); }

void TroopsScene::ShowPetardMen() {
    Bus().Fire(game::IconUnitSelectedSignal{game::EIconUnitType::PetardMan});
}

engine::SceneObject& TroopsScene::AddMovingBody(const std::string& name, const std::string& layerName,
                                                engine::Vec2 position, engine::Vec2 velocity) {
    auto& object = Scene().CreateObject(name);
    object.SetLayer(layerName);
    object.SetPosition({position.x, position.y, 0.0f});
    auto& body = object.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
    // Without gravity the body keeps a straight course, so a test can work out the time of impact
    // from distance and speed alone.
    body.SetGravityScale(0.0f);
    body.SetVelocity(velocity);
    object.AddBehaviour<engine::CircleCollider2D>(0.15f);
    return object;
}

}  // namespace troops_test
