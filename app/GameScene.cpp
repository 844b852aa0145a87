#include "app/GameScene.h"

#include "app/BattleHud.h"
#include "app/FirstLevelHints.h"
#include "app/GameArt.h"
#include "app/GameAssets.h"
#include "app/GameLayers.h"
#include "app/InterfaceKit.h"
#include "app/MatchPopups.h"
#include "app/PauseOverlay.h"
#include "battle/GameInstaller.h"
#include "battle/GameWorld.h"
#include "battle/LevelReport.h"
#include "battle/LevelTimer.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MotionTrail.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ArtImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollStrip.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewManager.h"
#include "input/DrawPath.h"
#include "input/GameWorldBounds.h"
#include "input/UITouchDetector.h"
#include "screens/BotOpponentName.h"
#include "screens/GameView.h"
#include "screens/SceneLoader.h"
#include "screens/UIViewsController.h"
#include "screens/helpers/EventAfterTime.h"
#include "screens/widgets/IntValueLabel.h"
#include "screens/widgets/WidgetsController.h"
#include "units/CastleComponent.h"
#include "units/CastleFallLook.h"
#include "units/FlagAnimator.h"
#include "units/UnitGroups.h"
#include "units/icons/DragWeapon.h"
#include "units/icons/IconUnit.h"
#include "units/ships/ShipComponent.h"
#include "units/ships/ShipTemplates.h"
#include "units/troops/TroopComponent.h"
#include "units/troops/TroopTemplates.h"
#include "units/weapons/WeaponComponent.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Color kFieldEdge{0.27f, 0.52f, 0.22f, 1.0f};
constexpr Color kScreen{0.09f, 0.11f, 0.16f, 0.96f};
constexpr Color kButton{0.95f, 0.62f, 0.12f, 1.0f};

// Half the visible height of the battlefield in world units; the width follows the portrait screen.
constexpr float kHalfHeight = 8.0f;
constexpr float kHalfWidth = kHalfHeight * kScreenWidth / kScreenHeight;
// Where the weapons stand (mirrored per side and per kind).
constexpr float kWeaponX = 3.3f;
constexpr float kWeaponY = 5.3f;

// The ships' lanes across the field: (y, the x a ship starts from).
constexpr float kLaneReach = kHalfWidth + 0.8f;
constexpr std::pair<float, float> kShipLanes[] = {{0.9f, -kLaneReach}, {-1.7f, kLaneReach}};

// The camera shows a little more than the field, a little above its middle, so that the castles
// stand clear of the top bar and the unit strip.
constexpr float kViewHalfHeight = kHalfHeight / 0.93f;
constexpr float kViewCentreY = 0.29f;

engine::Camera& BuildCamera(engine::Scene& scene) {
    auto& object = scene.CreateObject("MainCamera");
    object.SetPosition({0, kViewCentreY, 0});
    auto& camera = object.AddBehaviour<engine::Camera>();
    camera.SetOrthographicSize(kViewHalfHeight);
    camera.SetPixelSize(kScreenWidth, kScreenHeight);
    camera.SetBackgroundColor(kFieldEdge);
    return camera;
}

// The particles of every effect, drawn over the units, and the camera's shake.
void BuildEffects(engine::Scene& scene, engine::Camera& camera) {
    auto& effects = scene.CreateObject(art::kEffectsName);
    effects.AddBehaviour<engine::ParticleSystem>(20261224u).SetOrderInLayer(20);
    camera.Owner().AddBehaviour<engine::CameraShake>();
}

engine::SceneObject& Placed(engine::Scene& scene, const char* name, Vec3 position,
                            engine::SceneObject* parent) {
    auto& object = scene.CreateObject(name, parent);
    object.SetPosition(position);
    return object;
}

void BuildBattlefield(engine::Scene& scene) {
    auto& field = scene.CreateObject("Battlefield");
    field
        .AddBehaviour<engine::SpriteRenderer>(art::kGrass,
                                              Vec2{2 * kHalfWidth - 0.4f, 2 * kHalfHeight - 2.6f})
        .SetOrderInLayer(-3);
    int index = 0;
    for (auto [y, startX] : kShipLanes) {
        auto& lane = Placed(scene, ("WaterLane" + std::to_string(index++)).c_str(), {0, y, 0}, &field);
        lane.AddBehaviour<engine::SpriteRenderer>(art::kWaterLane, Vec2{2 * kHalfWidth - 0.4f, 1.2f})
            .SetOrderInLayer(-2);
    }
}

CastleComponent& BuildCastle(engine::Scene& scene, engine::SceneObject& group, const char* name,
                             Vec3 position, const Castle& castle) {
    constexpr Vec2 kSize{2.6f, 1.3f};
    auto& object = Placed(scene, name, position, &group);
    object.SetLayer(castle.TeamSide() == ETeamSide::Down ? layers::kBlueCastle : layers::kRedCastle);
    const ETeamSide side = castle.TeamSide();
    auto& sprite =
        object.AddBehaviour<engine::SpriteRenderer>(art::Castle(side, "Standing"), Vec2{3.4f, 2.55f});
    // The drawing's walls stand on the body's line and its towers rise behind it; the blue one a
    // little higher, clear of the unit strip, the red one lower, clear of the top bar.
    sprite.SetOffset({0.0f, side == ETeamSide::Down ? 0.75f : 0.1f});
    auto& animator = object.AddBehaviour<FlagAnimator>();
    CastleFallLook::Settings fall;
    fall.damagedArt = art::Castle(side, "Damaged");
    fall.fallenArt = art::Castle(side, "Fallen");
    fall.smoke = art::bursts::CastleSmoke();
    fall.rubble = art::bursts::CastleRubble();
    object.AddBehaviour<CastleFallLook>(&animator, &sprite, std::move(fall));
    // A wall the enemy's soldiers and shots run into.
    object.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
    object.AddBehaviour<engine::BoxCollider2D>(kSize);
    return object.AddBehaviour<CastleComponent>(&castle, &animator);
}

// The marker positions where obstacles may stand, as children of the world object.
void BuildObstacleMarkers(engine::Scene& scene, engine::SceneObject& world) {
    const Vec2 markers[] = {{-2.8f, 2.2f},  {2.6f, 2.0f},  {0.0f, 0.9f},  {-1.6f, -0.6f}, {1.9f, -1.2f},
                            {-3.0f, -2.4f}, {2.9f, -2.9f}, {-0.6f, 3.2f}, {0.8f, -3.1f}};
    int index = 0;
    for (Vec2 m : markers) {
        scene.CreateObject("ObstacleMarker" + std::to_string(index++), &world).SetPosition({m.x, m.y, 0});
    }
}

// A pre-placed weapon; the red templates turn themselves towards the blue side.
engine::SceneObject& PlaceWeapon(engine::Scene& scene, const engine::Template& weapon, Vec2 at,
                                 engine::SceneObject& parent) {
    auto& object = scene.Instantiate(weapon, &parent);
    object.SetPosition({at.x, at.y, 0.0f});
    return object;
}

// The blast lasts a moment, then the wreck sinks (its object goes off): a wreck sailing on with its
// blast would be a moving wall that kills everything crossing its lane for the rest of the level.
constexpr float kWreckSinksAfterSeconds = 1.0f;

void SinkAfterTheBlast(engine::Scene& scene, engine::SceneObject& ship) {
    auto& sinking = scene.CreateObject("Sinking", &ship);
    sinking.SetActive(false);
    sinking.AddBehaviour<EventAfterTime>(kWreckSinksAfterSeconds)
        .Event()
        .AddListener([shipRef = engine::Ref<engine::SceneObject>(ship)] {
            if (shipRef) shipRef->SetActive(false);
        });
    ship.GetBehaviour<ShipComponent>()->EventOnClick().AddListener(
        [sinkingRef = engine::Ref<engine::SceneObject>(sinking)] {
            if (sinkingRef) sinkingRef->SetActive(true);
        });
    ship.GetBehaviour<ShipComponent>()->EventOnClick().AddListener(
        [shipRef = engine::Ref<engine::SceneObject>(ship)] {
            if (!shipRef) return;
            if (auto* effects = engine::ParticleSystem::Named(art::kEffectsName)) {
                const Vec3 at = shipRef->Position();
                for (const auto& burst :
                     {art::bursts::BlastRing(), art::bursts::BlastSmoke(), art::bursts::BlastDebris(),
                      art::bursts::BlastFire(), art::bursts::HitSparks()})
                    effects->Emit(burst, at);
            }
            engine::CameraShake::ShakeMain(14.0f, 0.45f);
        });
}

// Ships sail across the middle of the field, one each way.
void BuildShips(engine::Scene& scene, const GameAssets& assets, engine::SceneObject& parent) {
    int index = 0;
    for (auto [y, startX] : kShipLanes) {
        ShipTemplateSettings settings;
        settings.name = "Ship" + std::to_string(index++);
        settings.ship = &assets.ship;
        settings.route = {{startX, y, 0.0f}, {-startX, y, 0.0f}};
        settings.layerName = layers::kShips;
        settings.hullArt = art::kShip;
        settings.blastArt = art::kBlastArea;
        settings.hullArtSize = {2.1f, 1.05f};
        auto& ship = scene.Instantiate(MakeShipTemplate(settings), &parent);
        SinkAfterTheBlast(scene, ship);
    }
}

void BuildPathTool(engine::Scene& scene) {
    auto& line = scene.CreateObject("PathLine").AddBehaviour<engine::LineRenderer>();
    line.SetWidth(0.14f);
    line.SetColor({1.0f, 0.97f, 0.85f, 0.9f});
    line.SetOrderInLayer(8);
    // A glow under the finger while it draws, leaving sparkles behind.
    auto& trail = scene.CreateObject("PathTrail");
    auto& glow = trail.AddBehaviour<engine::SpriteRenderer>(art::kGlow, Vec2{0.9f, 0.9f});
    glow.SetColor({1.0f, 0.9f, 0.45f, 1.0f});
    glow.SetOrderInLayer(9);
    trail.AddBehaviour<engine::MotionTrail>(&glow, 0.35f, art::bursts::TrailSparkle());
    auto& tool = scene.CreateObject("DrawPath").AddBehaviour<DrawPath>();
    tool.SetLineRenderer(&line);
    tool.SetTrail(&trail);
}

// The unit icons in a strip at the bottom of the game view. The window shows three cells; the row
// has an empty cell at each end so that every icon can be scrolled to the centre marker.
void BuildIconStrip(engine::Scene& scene, engine::SceneObject& gameView, const GameAssets& assets) {
    constexpr float kCell = 100.0f;
    constexpr float kHeight = 84.0f;
    const struct {
        EIconUnitType type;
        const char* caption;
        const char* drawing;
    } icons[] = {{EIconUnitType::Ballista, "Ballista", art::kIconBallista},
                 {EIconUnitType::Catapult, "Catapult", art::kIconCatapult},
                 {EIconUnitType::Ship, "Ships", art::kIconShips},
                 {EIconUnitType::PetardMan, "Petards", art::kIconPetards}};
    const float rowWidth = kCell * (std::size(icons) + 2);

    auto& window = ui::Panel(scene, gameView, kIconStripName,
                             ui::At({0.5f, 1.0f}, {3 * kCell, kHeight}, {0, -46}), {0, 0, 0, 0.45f});
    auto& row = scene.CreateObject("Row", &window);
    row.AddBehaviour<engine::RectTransform>(engine::Vec2{rowWidth, kHeight}, engine::Vec2{0.0f, 0.5f})
        .SetAnchors({0, 0.5f}, {0, 0.5f}, {0, 0}, {rowWidth, kHeight});
    window.AddBehaviour<engine::ScrollStrip>().SetContent(&row);
    // Slightly above the strip's middle: the icon standing there is raised to it.
    auto& centre = scene.CreateObject(kIconCentreName, &window);
    centre.AddBehaviour<engine::RectTransform>(engine::Vec2{1, 1})
        .SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -8});

    for (std::size_t i = 0; i < std::size(icons); ++i) {
        auto [type, caption, drawing] = icons[i];
        auto& icon = scene.CreateObject(std::string("Icon") + caption, &row);
        icon.AddBehaviour<engine::RectTransform>(engine::Vec2{kCell - 10, kHeight - 14})
            .SetAnchors({0, 0.5f}, {0, 0.5f}, {kCell * (static_cast<float>(i) + 1.5f), 0},
                        {kCell - 10, kHeight - 14});
        auto& artwork = scene.CreateObject("Artwork", &icon);
        artwork.AddBehaviour<engine::RectTransform>().SetAnchors({0, 0}, {1, 1}, {0, 0}, {0, 0});
        artwork.AddBehaviour<engine::ArtImage>(drawing);
        ui::Text(scene, artwork, "Caption", ui::At({0.5f, 1.0f}, {kCell, 22}, {0, -9}), caption, 15);
        auto& unit = icon.AddBehaviour<IconUnit>(type, &centre);
        icon.AddBehaviour<engine::Button>().OnClick().AddListener([&unit] { unit.Tap(); });
        // A weapon whose record has dragAndDrop is pulled from its icon onto the field; for the
        // others the drag behaviour takes itself off and the icon only selects. Its own image is
        // the highlight under the icon while a drag is under way.
        const WeaponTemplate* dropped = type == EIconUnitType::Ballista   ? &assets.ballistaBlueDropped
                                        : type == EIconUnitType::Catapult ? &assets.catapultBlueDropped
                                                                          : nullptr;
        if (dropped != nullptr) {
            icon.AddBehaviour<engine::Image>(kButton);
            icon.AddBehaviour<DragWeapon>(*dropped);
        }
    }
}

struct Views {
    engine::ViewManager* manager = nullptr;
    engine::View* loading = nullptr;
    engine::View* start = nullptr;
    engine::View* searching = nullptr;
    engine::View* game = nullptr;
    engine::Button* play = nullptr;
    engine::Label* timerLabel = nullptr;
};

void BuildLoadingTexts(engine::Scene& scene, engine::SceneObject& view) {
    ui::Text(scene, view, "Title", ui::At({0.5f, 0.45f}, {500, 80}), "Siegepath", 64);
    ui::Text(scene, view, "Loading", ui::At({0.5f, 0.55f}, {500, 50}), "Loading...", 30);
}

engine::View& BuildView(engine::Scene& scene, engine::SceneObject& canvas, engine::ViewManager& manager,
                        const char* name, Color background, bool shown) {
    auto& object = ui::Panel(scene, canvas, name, ui::Fill(), background);
    auto& view = object.AddBehaviour<engine::View>();
    manager.RegisterView(name, view);
    object.SetActive(shown);
    return view;
}

// In the top bar: each side's castle and living soldiers, blue on the left, red on the right.
void BuildScores(engine::Scene& scene, engine::SceneObject& bar, LevelReport& report) {
    // The red side keeps clear of the exit button at the bar's right end.
    const auto side = [&](ETeamSide team, float anchor, float direction, float inset) {
        const std::string name = art::SideName(team);
        const auto icon = [&](const std::string& objectName, float x, Vec2 size, const std::string& drawing) {
            auto& object = scene.CreateObject(objectName, &bar);
            object.AddBehaviour<engine::RectTransform>().SetAnchors({anchor, 0.5f}, {anchor, 0.5f},
                                                                    {direction * (x + inset), 0}, size);
            return &object.AddBehaviour<engine::ArtImage>(drawing, false);
        };
        auto* castle = icon(name + "CastleIcon", 30, {50, 38}, art::Castle(team, "Standing"));
        icon(name + "SoldierIcon", 74, {40, 40}, art::SoldierWalk(team).front());
        auto& count = ui::Text(scene, bar, name + "Alive",
                               ui::At({anchor, 0.5f}, {44, 40}, {direction * (112 + inset), 0}), "0", 30,
                               art::SideColour(team));
        return BattleHud::Side{&count, castle};
    };
    const BattleHud::Side blue = side(ETeamSide::Down, 0.0f, 1.0f, 0.0f);
    const BattleHud::Side red = side(ETeamSide::Up, 1.0f, -1.0f, 50.0f);
    bar.AddBehaviour<BattleHud>(&report, blue, red);
}

Views BuildScreens(engine::Scene& scene, GameAssets& assets, LevelReport& report) {
    Views v;
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>(kScreenWidth, kScreenHeight);
    v.manager = &canvas.AddBehaviour<engine::ViewManager>();

    // The game view is mostly see-through: the battlefield shows below its bars.
    v.game = &BuildView(scene, canvas, *v.manager, kGameViewName, Color::Clear(), false);
    auto& bar = ui::Panel(scene, v.game->Owner(), "TopBar", {{0, 0}, {1, 0}, {0, 32}, {0, 64}},
                          {0.06f, 0.08f, 0.14f, 0.72f});
    v.timerLabel = &ui::Text(scene, bar, "TimerLabel", ui::At({0.5f, 0.5f}, {160, 40}, {0, 8}), "00:00", 34);
    auto& exit = ui::TextButton(scene, bar, "ExitButton", ui::At({1, 0.5f}, {46, 46}, {-28, 0}), "X",
                                {0.35f, 0.35f, 0.40f, 1});
    v.game->Owner().AddBehaviour<GameView>(&exit);
    auto& levelLabel = ui::Text(scene, bar, "LevelLabel", ui::At({0.5f, 0.0f}, {160, 20}, {0, 12}), "", 17,
                                {1.0f, 0.85f, 0.45f, 1});
    // The level in play: it counts up when the next level starts, not under the victory popup.
    auto& levelWidget =
        levelLabel.Owner().AddBehaviour<IntValueLabel>(&levelLabel, "Level ", report.LevelShownVariable());
    v.game->Owner().AddBehaviour<WidgetsController>(std::vector<engine::Ref<Widget>>{&levelWidget});
    BuildScores(scene, bar, report);
    BuildIconStrip(scene, v.game->Owner(), assets);

    v.loading = &BuildView(scene, canvas, *v.manager, kLoadingViewName, kScreen, true);
    BuildLoadingTexts(scene, v.loading->Owner());

    v.start = &BuildView(scene, canvas, *v.manager, kStartViewName, kScreen, false);
    ui::Text(scene, v.start->Owner(), "Title", ui::At({0.5f, 0.3f}, {500, 80}), "Siegepath", 64);
    ui::Text(scene, v.start->Owner(), "Level", ui::At({0.5f, 0.42f}, {500, 50}),
             "Level " + std::to_string(assets.level.Value()), 34);
    v.play = &ui::TextButton(scene, v.start->Owner(), kPlayButtonName, ui::At({0.5f, 0.62f}, {260, 90}),
                             "PLAY", kButton);

    v.searching = &BuildView(scene, canvas, *v.manager, kSearchingOpponentViewName, kScreen, false);
    ui::Text(scene, v.searching->Owner(), "Searching", ui::At({0.5f, 0.4f}, {500, 50}),
             "Searching for an opponent...", 30);
    auto& name = ui::Text(scene, v.searching->Owner(), "OpponentName", ui::At({0.5f, 0.5f}, {500, 60}), "",
                          40, {1.0f, 0.80f, 0.35f, 1});
    name.Owner().AddBehaviour<BotOpponentName>(&name);

    RegisterMatchPopups(*v.manager, assets.FormationNames());

    // The first level's hints, under the top bar, over the field; they never catch the pointer.
    auto& hint = ui::Panel(scene, canvas, kHintName, ui::At({0.5f, 0.0f}, {530, 50}, {0, 112}),
                           {0.0f, 0.0f, 0.0f, 0.55f});
    hint.GetBehaviour<engine::Image>()->SetRaycastTarget(false);
    auto& hintText = ui::Text(scene, hint, "Text", ui::Fill(), "", 21, {1.0f, 0.92f, 0.6f, 1});
    hint.SetActive(false);
    scene.CreateObject("FirstLevelHints", &canvas)
        .AddBehaviour<FirstLevelHints>(&hint, &hintText, assets.level.Value());

    // Last on the canvas, so it lies over the views and the popups already up.
    auto& paused = ui::Panel(scene, canvas, kPausedOverlayName, ui::Fill(), {0.0f, 0.0f, 0.0f, 0.6f});
    ui::Text(scene, paused, "Title", ui::At({0.5f, 0.45f}, {500, 90}), "Paused", 64);
    ui::Text(scene, paused, "Hint", ui::At({0.5f, 0.54f}, {500, 40}), "Come back to the window to play on",
             24);
    paused.SetActive(false);
    scene.CreateObject("PauseWatch", &canvas).AddBehaviour<PauseOverlay>(&paused);
    return v;
}

}  // namespace

void BuildGameScene(engine::Scene& scene, GameAssets& assets) {
    // First: its injection makes the bindings every later behaviour resolves.
    auto& installer = scene.CreateObject("SceneContext").AddBehaviour<GameInstaller>();
    if (auto* physics = engine::PhysicsWorld2D::Current()) layers::DefineGameLayers(*physics);

    BuildEffects(scene, BuildCamera(scene));
    BuildBattlefield(scene);
    scene.CreateObject("Ships").AddBehaviour<ShipsController>();
    auto& weapons = scene.CreateObject("Weapons");
    weapons.AddBehaviour<WeaponsController>();
    scene.CreateObject("Projectiles").AddBehaviour<ProjectilesController>();
    scene.CreateObject("Soldiers").AddBehaviour<SoldiersController>();
    auto& castles = scene.CreateObject("Castles");
    castles.AddBehaviour<CastlesController>();
    auto& blueCastle = BuildCastle(scene, castles, "CastleBlue", {0, -6.3f, 0}, assets.castleBlue);
    auto& redCastle = BuildCastle(scene, castles, "CastleRed", {0, 6.3f, 0}, assets.castleRed);
    installer.SetCastleComponents(&blueCastle, &redCastle);
    installer.SetBotSettingsCollection(&assets.bots);

    scene.CreateObject("SceneLoader").AddBehaviour<SceneLoader>(0);
    BuildPathTool(scene);
    scene.CreateObject("UITouchDetector").AddBehaviour<UITouchDetector>();
    auto& bounds = scene.CreateObject("GameWorldBounds");
    auto& leftUpper = Placed(scene, "LeftUpperCorner", {-kHalfWidth + 0.3f, kHalfHeight - 1.4f, 0}, &bounds);
    auto& rightLower =
        Placed(scene, "RightLowerCorner", {kHalfWidth - 0.3f, -kHalfHeight + 1.4f, 0}, &bounds);
    bounds.AddBehaviour<GameWorldBounds>(&leftUpper, &rightLower);

    // Objects shown by the unit icons. The ballista, whose icon stands at the strip's centre at the
    // start, is shown from the start; the others wait for their icon.
    auto& iconObjects = scene.CreateObject("IconUnitObjects");
    GameWorld::Authoring world;
    auto shownBy = [&](EIconUnitType type, engine::SceneObject& object, bool shown) -> engine::SceneObject& {
        object.SetActive(shown);
        world.iconUnits.push_back({type, &object});
        return object;
    };
    auto iconObject = [&](EIconUnitType type, const char* name, bool shown) -> engine::SceneObject& {
        return shownBy(type, scene.CreateObject(name, &iconObjects), shown);
    };
    auto& petardMen = iconObject(EIconUnitType::PetardMan, "PetardMen", false);
    auto& ships = iconObject(EIconUnitType::Ship, "ShipUnits", false);
    for (float x : {-1.5f, 0.0f, 1.5f})
        scene.Instantiate(assets.petardManBlue, &petardMen).SetPosition({x, -5.0f, 0});
    // The weapons stand back beside their castles, out of reach of the enemy castle: a castle falls
    // to soldiers and petard men reaching it, not to a single shot from across the field. An icon
    // shows or hides the blue weapon itself: its shots are children of the weapons' group, which
    // stays, so a shot in flight flies on when its weapon is put away.
    shownBy(EIconUnitType::Ballista, PlaceWeapon(scene, assets.ballistaBlue, {-kWeaponX, -kWeaponY}, weapons),
            true);
    shownBy(EIconUnitType::Catapult, PlaceWeapon(scene, assets.catapultBlue, {kWeaponX, -kWeaponY}, weapons),
            false);
    PlaceWeapon(scene, assets.ballistaRed, {kWeaponX, kWeaponY}, weapons);
    PlaceWeapon(scene, assets.catapultRed, {-kWeaponX, kWeaponY}, weapons);
    BuildShips(scene, assets, ships);
    world.troopFormationBlueSpawnRoot = &Placed(scene, "BlueFormationSpawn", {0, -4.3f, 0}, nullptr);
    world.troopFormationRedSpawnRoot = &Placed(scene, "RedFormationSpawn", {0, 4.3f, 0}, nullptr);
    world.troopFormationBlueTemplates = GameAssets::Pointers(assets.FormationsBlue());
    world.troopFormationRedTemplates = GameAssets::Pointers(assets.FormationsRed(assets.level.Value()));
    world.levelVariable = &assets.level;
    world.obstacleTemplates = GameAssets::Pointers(assets.obstacles);
    world.obstaclesRoot = &scene.CreateObject("Obstacles");
    world.weaponBallista = &assets.ballista;
    world.weaponCatapult = &assets.catapult;
    auto& worldObject = scene.CreateObject("GameWorld");
    BuildObstacleMarkers(scene, worldObject);
    worldObject.AddBehaviour<GameWorld>(std::move(world));

    auto& report =
        scene.CreateObject("LevelReport")
            .AddBehaviour<LevelReport>(LevelReport::Authoring{&blueCastle, &redCastle, &assets.level});
    Views views = BuildScreens(scene, assets, report);
    scene.CreateObject("LevelTimer").AddBehaviour<LevelTimer>(views.timerLabel);
    UIViewsController::Authoring controller;
    controller.viewManager = views.manager;
    controller.loadingView = views.loading;
    controller.startView = views.start;
    controller.searchingOpponentView = views.searching;
    controller.gameView = views.game;
    controller.playButton = views.play;
    scene.CreateObject("UIViewsController").AddBehaviour<UIViewsController>(controller);
}

void BuildLoadingScene(engine::Scene& scene) {
    BuildCamera(scene);
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>(kScreenWidth, kScreenHeight);
    BuildLoadingTexts(scene, ui::Panel(scene, canvas, kLoadingViewName, ui::Fill(), kScreen));
}

void BuildConfigurationErrorScene(engine::Scene& scene, const std::string& reason) {
    BuildCamera(scene);
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>(kScreenWidth, kScreenHeight);
    auto& view = ui::Panel(scene, canvas, kConfigErrorViewName, ui::Fill(), {0.25f, 0.06f, 0.06f, 1});
    ui::Text(scene, view, "Title", ui::At({0.5f, 0.38f}, {520, 60}), "The game cannot start", 40);
    ui::Text(scene, view, "Reason", ui::At({0.5f, 0.48f}, {520, 50}), reason, 24);
    ui::Text(scene, view, "Hint", ui::At({0.5f, 0.56f}, {520, 50}),
             "Reinstall the app or check its configuration.", 20, {0.9f, 0.8f, 0.8f, 1});
}

}  // namespace game
