// Where a weapon dragged from the strip may be put down, and what becomes of a drop anywhere else.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/units/WeaponsScene.h"
#include "units/CastleComponent.h"
#include "units/icons/DragWeapon.h"
#include "units/weapons/WeaponTemplates.h"

namespace game::testing {
namespace {

// Its longest shot flies 2 x 3 and blasts 0.5 around: 6.5 units of reach.
WeaponsConfig Draggable() {
    WeaponsConfig config;
    config.ballista.dragAndDrop = true;
    config.ballista.radiusMax = 2.0f;
    config.ballista.damageRadius = 0.5f;
    return config;
}
constexpr float kFlightPerPull = 3.0f;

// A field 8 x 14 with the castles at its ends, a river across the blue half and a blue weapon
// standing on it (and one hidden), with the strip's drag icon on a canvas.
class WeaponDropTest : public ::testing::Test {
protected:
    WeaponDropTest() : scene(Draggable()) {
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);  // the castle's drawing
        area.field = {{-4, -7}, {4, 7}};
        area.footprintRadius = 0.7f;
        area.blockingLayers = {"BlueCastle", "RedCastle", ProjectileComponent::WaterLayerName};
        scene.Load([&](WeaponsScene& s) {
            auto& blue = Wall(s, "CastleBlue", {0, -6}, {2.6f, 1.3f}, "BlueCastle");
            // Its towers are drawn rising behind the walls, up to y = -3.9.
            blue.AddBehaviour<engine::SpriteRenderer>("Art/Castles/CastleBlueStanding",
                                                      engine::Vec2{2.6f, 2.6f})
                .SetOffset({0, 0.8f});
            blue.AddBehaviour<CastleComponent>(&castleBlue);
            Wall(s, "CastleRed", {0, 6}, {2.6f, 1.3f}, "RedCastle").AddBehaviour<CastleComponent>(&castleRed);
            Wall(s, "River", {0, -1.5f}, {10, 1}, ProjectileComponent::WaterLayerName);
            s.AddWeapon("Standing", ETeamSide::Down, EWeaponType::Catapult, {2.5f, -3});
            s.AddWeapon("Hidden", ETeamSide::Down, EWeaponType::Catapult, {-3, -4}).Owner().SetActive(false);

            auto& canvas = s.Scene().CreateObject("IconsCanvas");
            canvas.AddBehaviour<engine::Canvas>().SetSortOrder(5);  // over the stand-in views
            auto& icon = s.Scene().CreateObject("DragBallista", &canvas);
            icon.SetPosition({100, 880, 0});
            icon.AddBehaviour<engine::RectTransform>(engine::Vec2{80, 80});
            icon.AddBehaviour<engine::Image>(engine::Color::Blue());
            // The icon's drawing is what the pointer takes hold of.
            auto& artwork = s.Scene().CreateObject("Artwork", &icon);
            artwork.AddBehaviour<engine::RectTransform>(engine::Vec2{80, 80});
            artwork.AddBehaviour<engine::Image>(engine::Color::White());
            auto recipe =
                MakeBallistaTemplate(ETeamSide::Down, s.ballista, s.BoltTemplate(ETeamSide::Down), false);
            WeaponDropArea withReach = area;
            withReach.flightPerPull = kFlightPerPull;
            drag = &icon.AddBehaviour<DragWeapon>(recipe, withReach);
        });
        scene.RunFrames(1);
    }
    static engine::SceneObject& Wall(WeaponsScene& s, const char* name, engine::Vec2 at, engine::Vec2 size,
                                     const char* layer) {
        auto& object = s.Scene().CreateObject(name);
        object.SetPosition({at.x, at.y, 0});
        object.SetLayer(layer);
        object.AddBehaviour<engine::BoxCollider2D>(size);
        return object;
    }
    int Weapons() { return static_cast<int>(scene.Scene().FindAll<WeaponComponent>(true).size()); }

    Castle castleBlue{ETeamSide::Down};
    Castle castleRed{ETeamSide::Up};
    // The ground rules without the weapon's reach; the drag's own area adds it.
    WeaponDropArea area;
    WeaponsScene scene;
    DragWeapon* drag = nullptr;
};

TEST_F(WeaponDropTest, AWeaponGoesDownOnlyOnOpenGroundOfTheOwnHalf) {
    struct Case {
        const char* name;
        engine::Vec2 at;
        bool allowed;
    };
    for (const Case c :
         {Case{"open ground", {0, -3}, true}, Case{"just short of the middle", {0, -0.2f}, true},
          Case{"just past the middle", {0, 0.5f}, false}, Case{"at the enemy's walls", {0, 4.5f}, false},
          Case{"against the own castle's walls", {0, -5.0f}, false},
          Case{"on the towers drawn behind them", {0, -3.5f}, false},
          Case{"in the river", {-1, -1.5f}, false}, Case{"on the river's bank", {-1, -2.4f}, false},
          Case{"clear of the bank", {-1, -2.8f}, true}, Case{"on another weapon", {2, -3}, false},
          Case{"beside it", {1, -3}, true}, Case{"over the field's edge", {-3.6f, -4}, false},
          Case{"where the hidden weapon stands", {-3, -4}, true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanDropWeaponAt(scene.Scene(), area, ETeamSide::Down, c.at), c.allowed);
    }
}

TEST_F(WeaponDropTest, AWeaponStandsBeyondItsShotsReachOfTheEnemyWalls) {
    const WeaponDropArea& reaching = drag->DropArea();
    EXPECT_FLOAT_EQ(reaching.reach, 6.5f) << "the record's longest pull times the flight, and the blast";
    struct Case {
        const char* name;
        engine::Vec2 at;
        bool allowed;
    };
    // The red walls' near edge is at y = 5.35, 1.3 either side of x = 0.
    for (const Case c : {Case{"own half, one pull from the walls", {3, -0.2f}, false},
                         Case{"beyond reach", {-1, -2.8f}, true}, Case{"far back", {0, -3}, true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanDropWeaponAt(scene.Scene(), reaching, ETeamSide::Down, c.at), c.allowed);
    }
    EXPECT_TRUE(CanDropWeaponAt(scene.Scene(), area, ETeamSide::Down, {3, -0.2f}))
        << "only the reach keeps it from there";
}

TEST_F(WeaponDropTest, ARefusedDropGlidesBackToItsIconAndPlacesNothing) {
    auto& input = scene.Input();
    const int before = Weapons();
    input.Drag(input.Frame(), {100, 880}, scene.ScreenOf({0, 4.5f}), 4);
    scene.RunFrames(6);
    EXPECT_EQ(Weapons(), before) << "nothing at the enemy's walls";
    auto* picture = scene.Scene().FindObject(DragWeapon::IconObjectName);
    ASSERT_NE(picture, nullptr) << "the picture is on its way back";
    scene.RunSeconds(DragWeapon::GlideBackSeconds / 2);
    EXPECT_LT(picture->Position().y, 880.0f);
    EXPECT_GT(picture->Position().y, scene.ScreenOf({0, 4.5f}).y);
    scene.RunSeconds(DragWeapon::GlideBackSeconds);
    EXPECT_EQ(scene.Scene().FindObject(DragWeapon::IconObjectName), nullptr) << "home, and gone";

    input.Drag(input.Frame(), {100, 880}, scene.ScreenOf({3, -0.2f}), 4);
    scene.RunFrames(6);
    EXPECT_EQ(Weapons(), before) << "nothing within one pull of the enemy's walls";
    scene.RunSeconds(DragWeapon::GlideBackSeconds * 2);

    // Three pulled onto one spot: the first takes it, the others come back.
    for (int i = 0; i < 3; ++i) {
        input.Drag(input.Frame(), {100, 880}, scene.ScreenOf({0, -3}), 4);
        scene.RunFrames(6);
        scene.RunSeconds(DragWeapon::GlideBackSeconds * 2);
    }
    EXPECT_EQ(Weapons(), before + 1) << "open ground takes one, and only one";
}

}  // namespace
}  // namespace game::testing
