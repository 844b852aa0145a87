/*
 * Assembles the game scene object by object, and two small scenes that hold a camera and one
 * canvas: the loading screen and the configuration error. BuildGameScene sets the order: installer
 * and layers, camera and field, controllers and castles, units and their world, then the level
 * report and the screens that show it. Helpers return what they built or collect it in Views and
 * GameWorld::Authoring, which wires later parts to earlier ones. Unit data and templates are
 * passed by address from the assets, so the assets must outlive the scene.
 */
#include "battle/scene/GameScene.h"

#include "battle/GameInstaller.h"
#include "battle/GameWorld.h"
#include "battle/LevelReport.h"
#include "battle/LevelTimer.h"
#include "battle/scene/BattleHud.h"
#include "battle/scene/FirstLevelHints.h"
#include "battle/scene/FrontViews.h"
#include "battle/scene/GameAssets.h"
#include "battle/scene/GameLayers.h"
#include "battle/scene/InterfaceKit.h"
#include "battle/scene/MatchPopups.h"
#include "battle/scene/PauseOverlay.h"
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
#include "units/projectiles/ProjectileComponent.h"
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

// The orthographic size is half the visible height in world units: a value of 10 shows 20 units
// from top to bottom. The width follows from the ratio of the pixel size.
engine::Camera& BuildCamera(engine::Scene& scene, const BattlefieldLayout& layout) {
    auto& object = scene.CreateObject("MainCamera");
    object.SetPosition(layout.cameraCentre);
    auto& camera = object.AddBehaviour<engine::Camera>();
    camera.SetOrthographicSize(layout.cameraHalfHeight);
    camera.SetPixelSize(kScreenWidth, kScreenHeight);
    camera.SetBackgroundColor(layout.background);
    return camera;
}

// The particles of every effect, drawn over the units, and the camera's shake.
void BuildEffects(engine::Scene& scene, engine::Camera& camera) {
    // SinkAfterTheBlast finds this particle system again by the object's name, so both places must
    // use kEffectsName.
    auto& effects = scene.CreateObject(kEffectsName);
    effects.AddBehaviour<engine::ParticleSystem>(20261224u).SetOrderInLayer(20);
    camera.Owner().AddBehaviour<engine::CameraShake>();
}

// With a null parent the object stands at the top level, as the formation spawns do.
engine::SceneObject& Placed(engine::Scene& scene, const char* name, Vec3 position,
                            engine::SceneObject* parent) {
    auto& object = scene.CreateObject(name, parent);
    object.SetPosition(position);
    return object;
}

// The grass, and a river along each ship lane: a body on the water layer, so that a shot coming
// down in it splashes.
void BuildBattlefield(engine::Scene& scene, const BattlefieldLayout& layout) {
    auto& field = scene.CreateObject("Battlefield");
    // The negative orders put the grass lowest and the water just above it, both beneath the
    // obstacles, whose order is 1.
    field.AddBehaviour<engine::SpriteRenderer>(layout.grassArt, layout.grassSize).SetOrderInLayer(-3);
    int index = 0;
    for (const ShipLane& lane : layout.shipLanes) {
        auto& water = Placed(scene, ("WaterLane" + std::to_string(index++)).c_str(), {0, lane.y, 0}, &field);
        water.AddBehaviour<engine::SpriteRenderer>(layout.waterArt, layout.waterSize).SetOrderInLayer(-2);
        water.SetLayer(layers::kWater);
        water.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
        // The collider has a size of its own, apart from the drawn water, so the strip where shots
        // splash need not match the picture.
        water.AddBehaviour<engine::BoxCollider2D>(layout.riverSize).SetIsTrigger(true);
    }
}

// Sprite and animator come first because the fall look takes pointers to both and the castle
// component takes the animator. The component is returned for the installer and the level report,
// which need the castles too.
CastleComponent& BuildCastle(engine::Scene& scene, engine::SceneObject& group, const char* name,
                             const SceneData& data, const Castle& castle) {
    const CastlePrefab& prefab = data.prefabs.castles;
    const ETeamSide side = castle.TeamSide();
    auto& object = Placed(scene, name, data.battlefield.castles.Of(side), &group);
    object.SetLayer(prefab.layer.Of(side));
    const CastleArt& art = prefab.art.Of(side);
    auto& sprite = object.AddBehaviour<engine::SpriteRenderer>(art.standing, prefab.artSize);
    sprite.SetOffset(prefab.artOffset.Of(side));
    auto& animator = object.AddBehaviour<FlagAnimator>();
    CastleFallLook::Settings fall;
    fall.damagedArt = art.damaged;
    fall.fallenArt = art.fallen;
    fall.smoke = prefab.smoke;
    fall.rubble = prefab.rubble;
    object.AddBehaviour<CastleFallLook>(&animator, &sprite, std::move(fall));
    // A wall the enemy's soldiers and shots run into.
    object.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
    object.AddBehaviour<engine::BoxCollider2D>(prefab.colliderSize);
    return object.AddBehaviour<CastleComponent>(&castle, &animator);
}

// The marker positions where obstacles may stand, as children of the world object.
void BuildObstacleMarkers(engine::Scene& scene, engine::SceneObject& world, const BattlefieldLayout& layout) {
    // The names count up from ObstacleMarker0 in the order of the layout.
    int index = 0;
    for (Vec3 marker : layout.obstacleMarkers)
        scene.CreateObject("ObstacleMarker" + std::to_string(index++), &world).SetPosition(marker);
}

// A pre-placed weapon; the red templates turn themselves towards the blue side.
engine::SceneObject& PlaceWeapon(engine::Scene& scene, const engine::Template& weapon, Vec3 at,
                                 engine::SceneObject& parent) {
    auto& object = scene.Instantiate(weapon, &parent);
    object.SetPosition(at);
    return object;
}

// The blast lasts a moment, then the wreck sinks (its object goes off): a wreck sailing on with its
// blast would be a moving wall that kills everything crossing its lane for the rest of the level.
constexpr float kWreckSinksAfterSeconds = 1.0f;

// A tap on the ship sets off two things: the bursts and the shake at once, and a child object
// whose timer later switches the ship off. The listeners hold Refs and test them, since ship or
// timer may be gone when an event arrives. The prefab is captured by reference, so it must outlive
// the ship; BuildShips passes the one inside the assets.
void SinkAfterTheBlast(engine::Scene& scene, engine::SceneObject& ship, const ShipPrefab& prefab) {
    auto& sinking = scene.CreateObject("Sinking", &ship);
    // Switched off before the timer is added, so that the count starts with the tap and not when
    // the scene is built.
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
        [shipRef = engine::Ref<engine::SceneObject>(ship), &prefab] {
            if (!shipRef) return;
            // Without an effects object the bursts are left out, while the camera still shakes.
            // The position is read at the moment of the tap, as the ship is moving.
            if (auto* effects = engine::ParticleSystem::Named(kEffectsName)) {
                for (const auto& burst : prefab.blastBursts) effects->Emit(burst, shipRef->Position());
            }
            engine::CameraShake::ShakeMain(prefab.shakeStrength, prefab.shakeSeconds);
        });
}

// Ships sail along their lanes across the middle of the field.
void BuildShips(engine::Scene& scene, const GameAssets& assets, engine::SceneObject& parent) {
    // BuildBattlefield goes through the same lanes, so each ship gets a river under its route. The
    // route has two points at the same y: a lane at y 2 from -12 to 12 runs from (-12, 2) to (12,
    // 2). The ships share one Ship data asset.
    const ShipPrefab& prefab = assets.data.prefabs.ship;
    int index = 0;
    for (const ShipLane& lane : assets.data.battlefield.shipLanes) {
        ShipTemplateSettings settings;
        settings.name = "Ship" + std::to_string(index++);
        settings.ship = &assets.ship;
        settings.route = {{lane.fromX, lane.y, 0.0f}, {lane.toX, lane.y, 0.0f}};
        settings.layerName = prefab.layer;
        settings.hullArt = prefab.hullArt;
        settings.blastArt = prefab.blastArt;
        settings.hullArtSize = prefab.hullArtSize;
        auto& ship = scene.Instantiate(MakeShipTemplate(settings), &parent);
        SinkAfterTheBlast(scene, ship, prefab);
    }
}

// The line is drawn at order 8 and the glow at 9, so the glow lies over the line and both stay
// under the effects at 20. The DrawPath tool is made last because it is given pointers to the two.
void BuildPathTool(engine::Scene& scene, const PathToolPrefab& prefab) {
    auto& line = scene.CreateObject("PathLine").AddBehaviour<engine::LineRenderer>();
    line.SetWidth(prefab.lineWidth);
    line.SetColor(prefab.lineColour);
    line.SetOrderInLayer(8);
    // A glow under the finger while it draws, leaving sparkles behind.
    auto& trail = scene.CreateObject("PathTrail");
    auto& glow = trail.AddBehaviour<engine::SpriteRenderer>(prefab.glowArt, prefab.glowSize);
    glow.SetColor(prefab.glowColour);
    glow.SetOrderInLayer(9);
    trail.AddBehaviour<engine::MotionTrail>(&glow, prefab.trailSeconds, prefab.trailBurst);
    auto& tool = scene.CreateObject("DrawPath").AddBehaviour<DrawPath>();
    tool.SetLineRenderer(&line);
    tool.SetTrail(&trail);
}

// The unit icons in a strip at the bottom of the game view.
void BuildIconStrip(engine::Scene& scene, engine::SceneObject& gameView, const GameAssets& assets) {
    const IconStripLayout& strip = assets.data.interface.iconStrip;
    const float cell = strip.cellWidth;
    // Two cells more than there are icons leave one empty cell at either end. With cells of 100
    // and five icons the row is 700 wide, the first icon's middle is at 150 and the last one's at
    // 550. In a window showing three cells the middle is at 150, so the first icon stands there
    // unscrolled and the last one after scrolling by 400.
    const float rowWidth = cell * static_cast<float>(strip.icons.size() + 2);

    // The strip's box holds its window and, beside the window's edges, the marks of more icons
    // beyond them (outside the window, which clips what it holds).
    auto& box = ui::Box(
        scene, gameView, "IconStripBox",
        ui::At({0.5f, 1.0f}, {static_cast<float>(strip.cellsShown) * cell, strip.height}, strip.offset));
    auto& window = ui::Panel(scene, box, kIconStripName, {ui::Fill(), strip.colour});
    auto& row = scene.CreateObject("Row", &window);
    // The row hangs by its left end, which is the point the icons' x positions count from.
    row.AddBehaviour<engine::RectTransform>(engine::Vec2{rowWidth, strip.height}, engine::Vec2{0.0f, 0.5f})
        .SetAnchors({0, 0.5f}, {0, 0.5f}, {0, 0}, {rowWidth, strip.height});
    auto& scroll = window.AddBehaviour<engine::ScrollStrip>();
    scroll.SetContent(&row);
    // One step is one cell, so the strip comes to rest with an icon, not a gap between two, at the
    // centre.
    scroll.SetSnapStep(cell);
    scroll.SetEdgeMarkers(&ui::Text(scene, box, kMoreLeftName, strip.moreLeft).Owner(),
                          &ui::Text(scene, box, kMoreRightName, strip.moreRight).Owner());
    // Slightly above the strip's middle: the icon standing there is raised to it.
    auto& centre = scene.CreateObject(kIconCentreName, &window);
    // A child of the window and not of the row, so it stays where it is while the icons scroll
    // past. Each IconUnit gets this object.
    centre.AddBehaviour<engine::RectTransform>(engine::Vec2{1, 1})
        .SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}, strip.centreOffset);

    // The inset is taken off the cell's size once, so it is the whole gap between neighbours: a
    // cell of 100 with an inset of 10 gives icons 90 wide.
    const Vec2 iconSize{cell - strip.iconInset.x, strip.height - strip.iconInset.y};
    for (std::size_t i = 0; i < strip.icons.size(); ++i) {
        const IconLayout& layout = strip.icons[i];
        auto& icon = scene.CreateObject("Icon" + layout.caption, &row);
        // The 1.5 is the empty cell in front plus half of the icon's own cell. Icon 0 thus has its
        // middle at 1.5 cells and icon 1 at 2.5.
        icon.AddBehaviour<engine::RectTransform>(iconSize).SetAnchors(
            {0, 0.5f}, {0, 0.5f}, {cell * (static_cast<float>(i) + 1.5f), 0}, iconSize);
        auto& artwork = scene.CreateObject("Artwork", &icon);
        // Stretched over the whole icon. The artwork is an object of its own because the icon's
        // own image is needed for the drag highlight.
        artwork.AddBehaviour<engine::RectTransform>().SetAnchors({0, 0}, {1, 1}, {0, 0}, {0, 0});
        artwork.AddBehaviour<engine::ArtImage>(layout.art);
        TextLook caption = strip.caption;
        caption.text = layout.caption;
        ui::Text(scene, artwork, "Caption", caption);
        auto& unit = icon.AddBehaviour<IconUnit>(layout.unit, &centre);
        // The button only passes the tap on. The lambda refers to the IconUnit on the same object
        // as the button, so the two belong together.
        icon.AddBehaviour<engine::Button>().OnClick().AddListener([&unit] { unit.Tap(); });
        // A weapon whose record has dragAndDrop is pulled from its icon onto the field; for the
        // others the drag behaviour takes itself off and the icon only selects. Its own image is
        // the highlight under the icon while a drag is under way.
        const WeaponTemplate* dropped = layout.unit == EIconUnitType::Ballista   ? &assets.ballistaBlueDropped
                                        : layout.unit == EIconUnitType::Catapult ? &assets.catapultBlueDropped
                                                                                 : nullptr;
        // Icons other than the two weapons have no template here and get neither highlight nor
        // drag behaviour.
        if (dropped != nullptr) {
            icon.AddBehaviour<engine::Image>(strip.dragHighlight);
            // The field is the grass; the castles and the water are no ground for a weapon.
            const BattlefieldLayout& field = assets.data.battlefield;
            const CastlePrefab& castles = assets.data.prefabs.castles;
            WeaponDropArea area;
            // The same rectangle that GameAssets::Field gives the soldiers, worked out again from
            // the grass size. A change to one belongs in the other too.
            area.field = {field.grassSize * -0.5f, field.grassSize * 0.5f};
            area.blockingLayers = {castles.layer.blue, castles.layer.red,
                                   ProjectileComponent::WaterLayerName};
            // Taken from the projectile this weapon fires, bolt or stone, so that the pull uses
            // the same distance factor as the projectile's data.
            area.flightPerPull = layout.unit == EIconUnitType::Ballista
                                     ? assets.bolt.worldDistanceCoefficient
                                     : assets.stone.worldDistanceCoefficient;
            icon.AddBehaviour<DragWeapon>(*dropped, std::move(area));
        }
    }
}

// What the screens leave for the code that wires them up, namely the views controller and the
// level timer. The pointers own nothing; they are null until BuildScreens and BuildGameView fill
// them, and the objects belong to the scene.
struct Views {
    engine::ViewManager* manager = nullptr;
    engine::View* loading = nullptr;
    engine::View* start = nullptr;
    engine::View* searching = nullptr;
    engine::View* game = nullptr;
    engine::Button* play = nullptr;
    engine::Label* timerLabel = nullptr;
};

// Shared by the loading view of the game scene and the separate loading scene, so that both show
// the same texts.
void BuildLoadingTexts(engine::Scene& scene, engine::SceneObject& view, const InterfaceLayout& layout) {
    ui::Text(scene, view, "Title", layout.loadingView.title);
    ui::Text(scene, view, "Loading", layout.loadingView.loading);
}

// The one name serves both as the object's name and as the key under which the manager knows the
// view. `shown` is just the state at the start; in BuildScreens the loading view alone starts
// shown.
engine::View& BuildView(engine::Scene& scene, engine::SceneObject& canvas, engine::ViewManager& manager,
                        const char* name, Color background, bool shown) {
    auto& object = ui::Panel(scene, canvas, name, {ui::Fill(), background});
    auto& view = object.AddBehaviour<engine::View>();
    manager.RegisterView(name, view);
    object.SetActive(shown);
    return view;
}

// In the top bar: each side's castle and living soldiers, blue on the left, red on the right.
void BuildScores(engine::Scene& scene, engine::SceneObject& bar, LevelReport& report, const SceneData& data) {
    const ScoresLayout& scores = data.interface.scores;
    // One recipe serves both sides: `anchor` picks the bar's edge and `direction` points inwards
    // from it. With an x of 40 and an inset of 10, blue stands 50 to the right of the left edge
    // and red 50 to the left of the right edge.
    const auto side = [&](ETeamSide team, float anchor, float direction) {
        const std::string name = team == ETeamSide::Down ? "Blue" : "Red";
        const float inset = scores.inset.Of(team);
        const auto icon = [&](const std::string& objectName, float x, Vec2 size, const std::string& drawing) {
            auto& object = scene.CreateObject(objectName, &bar);
            object.AddBehaviour<engine::RectTransform>().SetAnchors({anchor, 0.5f}, {anchor, 0.5f},
                                                                    {direction * (x + inset), 0}, size);
            return &object.AddBehaviour<engine::ArtImage>(drawing, false);
        };
        const CastleArt& castleArt = data.prefabs.castles.art.Of(team);
        auto* castle =
            icon(name + "CastleIcon", scores.castleIconX, scores.castleIconSize, castleArt.standing);
        // The first walk frame serves as the soldier's picture, so each side's list of frames must
        // hold at least one.
        icon(name + "SoldierIcon", scores.soldierIconX, scores.soldierIconSize,
             data.prefabs.soldiers.walkFrames.Of(team).front());
        const TextLook alive{
            ui::At({anchor, 0.5f}, scores.aliveSize, {direction * (scores.aliveX + inset), 0}), "0",
            scores.aliveFontSize, scores.aliveColour.Of(team)};
        auto& count = ui::Text(scene, bar, name + "Alive", alive);
        // Both drawings go along with the icon, so the HUD has the standing and the fallen castle
        // at hand.
        return BattleHud::Side{&count, castle, castleArt.standing, castleArt.fallen};
    };
    const BattleHud::Side blue = side(ETeamSide::Down, 0.0f, 1.0f);
    const BattleHud::Side red = side(ETeamSide::Up, 1.0f, -1.0f);
    bar.AddBehaviour<BattleHud>(&report, blue, red);
}

// The view manager must already be set in `v`, because BuildView registers the view with it. The
// game view and the timer's label are written back into `v`.
void BuildGameView(engine::Scene& scene, Views& v, GameAssets& assets, LevelReport& report,
                   engine::SceneObject& canvas) {
    const InterfaceLayout& layout = assets.data.interface;
    // The game view is mostly see-through: the battlefield shows below its bars.
    v.game = &BuildView(scene, canvas, *v.manager, kGameViewName, Color::Clear(), false);
    auto& bar = ui::Panel(scene, v.game->Owner(), "TopBar", layout.gameView.topBar);
    v.timerLabel = &ui::Text(scene, bar, "TimerLabel", layout.gameView.timer);
    auto& exit = ui::TextButton(scene, bar, "ExitButton", layout.gameView.exit);
    v.game->Owner().AddBehaviour<GameView>(&exit);
    // The level in play: it counts up when the next level starts, not under the victory popup.
    TextLook level = layout.gameView.level;
    // The layout's text becomes the prefix for the number. A string that was moved from may still
    // hold anything, so it is cleared to make sure the label starts empty.
    const std::string prefix = std::move(level.text);
    level.text.clear();
    auto& levelLabel = ui::Text(scene, bar, "LevelLabel", level);
    auto& levelWidget =
        levelLabel.Owner().AddBehaviour<IntValueLabel>(&levelLabel, prefix, report.LevelShownVariable());
    // The controller gets the widgets as Refs. A further widget for this view has to be added to
    // this list.
    v.game->Owner().AddBehaviour<WidgetsController>(std::vector<engine::Ref<Widget>>{&levelWidget});
    BuildScores(scene, bar, report, assets.data);
    BuildIconStrip(scene, v.game->Owner(), assets);
}

void BuildOverlays(engine::Scene& scene, engine::SceneObject& canvas, const InterfaceLayout& layout,
                   int levelNumber) {
    // The first level's hints, under the top bar, over the field; they never catch the pointer.
    auto& hint = ui::Panel(scene, canvas, kHintName, layout.hints.panel);
    hint.GetBehaviour<engine::Image>()->SetRaycastTarget(false);
    auto& hintText = ui::Text(scene, hint, "Text", layout.hints.text);
    hint.SetActive(false);
    // The hints' behaviour sits on an object of its own, because the hint panel is switched off at
    // the start and would take a behaviour of its own with it.
    scene.CreateObject("FirstLevelHints", &canvas)
        .AddBehaviour<FirstLevelHints>(
            &hint, &hintText, levelNumber,
            FirstLevelHints::Texts{layout.hints.drawPath, layout.hints.pullWeapon, layout.hints.swipeStrip,
                                   layout.hints.pickShips, layout.hints.tapShip});

    // On a canvas of its own drawn over the game's, so that it lies over every popup, even one shown
    // while it is up, and catches every tap first.
    auto& pauseCanvas = scene.CreateObject("PauseCanvas");
    pauseCanvas.AddBehaviour<engine::Canvas>(kScreenWidth, kScreenHeight).SetSortOrder(kPauseCanvasOrder);
    auto& paused = ui::Panel(scene, pauseCanvas, kPausedOverlayName, layout.paused.panel);
    ui::Text(scene, paused, "Title", layout.paused.title);
    ui::Text(scene, paused, "Hint", layout.paused.hint);
    paused.SetActive(false);
    // Set apart from the overlay for the same reason as the hints: the watcher has to stay on
    // while the overlay it shows is off. It lives on the game's canvas, not on the pause canvas.
    scene.CreateObject("PauseWatch", &canvas).AddBehaviour<PauseOverlay>(&paused);
}

Views BuildScreens(engine::Scene& scene, GameAssets& assets, LevelReport& report) {
    const InterfaceLayout& layout = assets.data.interface;
    Views v;
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>(kScreenWidth, kScreenHeight);
    // The manager comes before the first view, since BuildView registers each one as it is made.
    v.manager = &canvas.AddBehaviour<engine::ViewManager>();
    BuildGameView(scene, v, assets, report, canvas);

    v.loading = &BuildView(scene, canvas, *v.manager, kLoadingViewName, layout.viewBackground, true);
    BuildLoadingTexts(scene, v.loading->Owner(), layout);

    v.start = &BuildView(scene, canvas, *v.manager, kStartViewName, layout.viewBackground, false);
    // The start view gets the level number as it is now. Unlike the label in the game view, it is
    // not tied to a variable.
    v.play = &BuildStartViewContent(scene, v.start->Owner(), layout, assets.level.Value());

    v.searching =
        &BuildView(scene, canvas, *v.manager, kSearchingOpponentViewName, layout.viewBackground, false);
    BuildSearchingViewContent(scene, v.searching->Owner(), layout);

    // The names are those of the armies in force at this moment, so a configuration has to be
    // applied before the scene is built.
    RegisterMatchPopups(*v.manager, assets.FormationNames(), layout.popups);
    BuildOverlays(scene, canvas, layout, assets.level.Value());
    return v;
}

// Objects shown by the unit icons. The ballista, whose icon stands at the strip's centre at the
// start, is shown from the start; the others wait for their icon.
void BuildIconUnitObjects(engine::Scene& scene, GameAssets& assets, engine::SceneObject& weapons,
                          GameWorld::Authoring& world) {
    const BattlefieldLayout& layout = assets.data.battlefield;
    auto& iconObjects = scene.CreateObject("IconUnitObjects");
    // Enters an object in the world's list under its icon type and sets whether it starts shown.
    // Weapons are entered themselves, while iconObject makes an empty group for units that come in
    // numbers.
    auto shownBy = [&](EIconUnitType type, engine::SceneObject& object, bool shown) -> engine::SceneObject& {
        object.SetActive(shown);
        world.iconUnits.push_back({type, &object});
        return object;
    };
    auto iconObject = [&](EIconUnitType type, const char* name, bool shown) -> engine::SceneObject& {
        return shownBy(type, scene.CreateObject(name, &iconObjects), shown);
    };
    // Both groups are already off when the men and the ships are put under them, so these start
    // hidden with their group.
    auto& petardMen = iconObject(EIconUnitType::PetardMan, "PetardMen", false);
    auto& ships = iconObject(EIconUnitType::Ship, "ShipUnits", false);
    for (Vec3 at : layout.petardMen) scene.Instantiate(assets.petardManBlue, &petardMen).SetPosition(at);
    // The weapons stand back beside their castles, out of reach of the enemy castle: a castle falls
    // to soldiers and petard men reaching it, not to a single shot from across the field. An icon
    // shows or hides the blue weapon itself: its shots are children of the weapons' group, which
    // stays, so a shot in flight flies on when its weapon is put away.
    shownBy(EIconUnitType::Ballista, PlaceWeapon(scene, assets.ballistaBlue, layout.ballistae.blue, weapons),
            true);
    shownBy(EIconUnitType::Catapult, PlaceWeapon(scene, assets.catapultBlue, layout.catapults.blue, weapons),
            false);
    // The red weapons are not entered in the list, so no icon shows or hides them.
    PlaceWeapon(scene, assets.ballistaRed, layout.ballistae.red, weapons);
    PlaceWeapon(scene, assets.catapultRed, layout.catapults.red, weapons);
    BuildShips(scene, assets, ships);
}

// The corners are plain objects without a look; their positions carry the limits. They are passed
// upper left first, then lower right.
void BuildPathBounds(engine::Scene& scene, const BattlefieldLayout& layout) {
    auto& bounds = scene.CreateObject("GameWorldBounds");
    auto& leftUpper = Placed(scene, "LeftUpperCorner", layout.boundsLeftUpper, &bounds);
    auto& rightLower = Placed(scene, "RightLowerCorner", layout.boundsRightLower, &bounds);
    bounds.AddBehaviour<GameWorldBounds>(&leftUpper, &rightLower);
}

}  // namespace

void BuildGameScene(engine::Scene& scene, GameAssets& assets) {
    const SceneData& data = assets.data;
    // First: its injection makes the bindings every later behaviour resolves.
    auto& installer = scene.CreateObject("SceneContext").AddBehaviour<GameInstaller>();
    // Layers must have their names before anything is put on them, and the rivers and castles
    // below are. Without a current physics world this step is skipped.
    if (auto* physics = engine::PhysicsWorld2D::Current()) layers::DefineGameLayers(*physics);

    BuildEffects(scene, BuildCamera(scene, data.battlefield));
    BuildBattlefield(scene, data.battlefield);
    scene.CreateObject("Ships").AddBehaviour<ShipsController>();
    // Kept at hand because the pre-placed weapons of both sides become children of this group
    // further down.
    auto& weapons = scene.CreateObject("Weapons");
    weapons.AddBehaviour<WeaponsController>();
    scene.CreateObject("Projectiles").AddBehaviour<ProjectilesController>();
    scene.CreateObject("Soldiers").AddBehaviour<SoldiersController>();
    auto& castles = scene.CreateObject("Castles");
    castles.AddBehaviour<CastlesController>();
    auto& blueCastle = BuildCastle(scene, castles, "CastleBlue", data, assets.castleBlue);
    auto& redCastle = BuildCastle(scene, castles, "CastleRed", data, assets.castleRed);
    // The installer has to come before the castles, so it cannot get them when it is made and
    // receives them here instead.
    installer.SetCastleComponents(&blueCastle, &redCastle);
    installer.SetBotSettingsCollection(&assets.bots);

    scene.CreateObject("SceneLoader").AddBehaviour<SceneLoader>(0);
    BuildPathTool(scene, data.prefabs.pathTool);
    scene.CreateObject("UITouchDetector").AddBehaviour<UITouchDetector>();
    BuildPathBounds(scene, data.battlefield);

    GameWorld::Authoring world;
    // Fills the icon list of `world`, so it has to run before `world` is moved into the GameWorld
    // below.
    BuildIconUnitObjects(scene, assets, weapons, world);
    world.troopFormationBlueSpawnRoot =
        &Placed(scene, "BlueFormationSpawn", data.battlefield.formationSpawns.blue, nullptr);
    world.troopFormationRedSpawnRoot =
        &Placed(scene, "RedFormationSpawn", data.battlefield.formationSpawns.red, nullptr);
    // These pointers lead into vectors held by the assets. Calling ConfigureArmies while the scene
    // is in use would leave them dangling.
    world.troopFormationBlueTemplates = GameAssets::Pointers(assets.FormationsBlue());
    // The size of the red army is settled by the level number at the time of building.
    world.troopFormationRedTemplates = GameAssets::Pointers(assets.FormationsRed(assets.level.Value()));
    world.levelVariable = &assets.level;
    world.obstacleTemplates = GameAssets::Pointers(assets.obstacles);
    world.obstaclesRoot = &scene.CreateObject("Obstacles");
    world.weaponBallista = &assets.ballista;
    world.weaponCatapult = &assets.catapult;
    auto& worldObject = scene.CreateObject("GameWorld");
    BuildObstacleMarkers(scene, worldObject, data.battlefield);
    // Added after the markers, so its children are in place when the behaviour arrives. `world` is
    // moved from here and must not be used afterwards.
    worldObject.AddBehaviour<GameWorld>(std::move(world));

    // Stands between castles and screens: it needs both castles and the level, and the game view's
    // level label and scores need the report.
    auto& report =
        scene.CreateObject("LevelReport")
            .AddBehaviour<LevelReport>(LevelReport::Authoring{&blueCastle, &redCastle, &assets.level});
    Views views = BuildScreens(scene, assets, report);
    // The timer writes to a label in the game view's top bar, so it can be made only once the
    // screens exist.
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

// Takes the scene's data alone, without the assets. The view has the name, background and texts of
// the game scene's own loading view, so the picture stays the same when one follows the other.
void BuildLoadingScene(engine::Scene& scene, const SceneData& data) {
    BuildCamera(scene, data.battlefield);
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>(kScreenWidth, kScreenHeight);
    const InterfaceLayout& layout = data.interface;
    BuildLoadingTexts(scene, ui::Panel(scene, canvas, kLoadingViewName, {ui::Fill(), layout.viewBackground}),
                      layout);
}

// Needs no GameAssets, so it can be built even when making or configuring them has thrown.
void BuildConfigurationErrorScene(engine::Scene& scene, const SceneData& data, const std::string& reason) {
    const auto& layout = data.interface.configurationError;
    BuildCamera(scene, data.battlefield);
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<engine::Canvas>(kScreenWidth, kScreenHeight);
    auto& view = ui::Panel(scene, canvas, kConfigErrorViewName, layout.panel);
    ui::Text(scene, view, "Title", layout.title);
    // The layout is const and shared, so the reason goes into a copy of its look.
    TextLook reasonText = layout.reasonText;
    reasonText.text = reason;
    ui::Text(scene, view, "Reason", reasonText);
    ui::Text(scene, view, "Hint", layout.hint);
}

}  // namespace game
