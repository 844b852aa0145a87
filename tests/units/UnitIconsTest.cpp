// The unit icon strip's highlight and selection, and placing a weapon by dragging its icon.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/units/WeaponsScene.h"
#include "units/icons/DragWeapon.h"
#include "units/icons/IconUnit.h"
#include "units/weapons/WeaponTemplates.h"

namespace game::testing {
namespace {

using EType = IconUnit::EType;

// Builds a strip of icons beside a marker and records each selection signal. Every icon has a
// child picture, and it is this child, not the icon itself, that the highlight raises and
// enlarges.
class IconStripTest : public ::testing::Test {
protected:
    // May be called again to load the level anew, but it appends to icons, so clear that list
    // first; otherwise it keeps pointers to icons of the previous scene and the indexes no longer
    // match.
    void Load(std::vector<std::pair<EType, float>> strip) {
        scene.Load([&](WeaponsScene& s) {
            auto& marker = s.Scene().CreateObject("WeaponCenter");
            marker.SetPosition({0, 50, 0});
            for (auto [type, x] : strip) {
                auto& icon = s.Scene().CreateObject("Icon" + std::to_string(static_cast<int>(type)));
                icon.SetPosition({x, 0, 0});
                icon.CreateChild("Artwork");
                icons.push_back(&icon.AddBehaviour<IconUnit>(type, &marker));
            }
        });
        selections.clear();
        // Connected after the load because the bus is resolved from the loaded scene's container;
        // a second load replaces the connection along with the bus.
        connection = scene.Bus().Connect<IconUnitSelectedSignal>(
            [this](const IconUnitSelectedSignal& s) { selections.push_back(s.Type); });
        scene.RunFrames(1);
    }
    // Scrolls the strip so that icon `index` stands at the marker.
    void Centre(std::size_t index) {
        // Read before the loop, which moves this icon too. All icons shift by the same amount, so
        // their spacing stays as loaded.
        const float shift = icons[index]->Owner().Position().x;
        for (auto* icon : icons) {
            auto p = icon->Owner().Position();
            icon->Owner().SetPosition({p.x - shift, p.y, p.z});
        }
        scene.RunFrames(1);
    }
    // The press falls on the next frame and the release on the one after, so two frames play the
    // whole tap.
    void Tap() {
        scene.Press(0, {0, 0});
        scene.Release(1, {0, 0});
        scene.RunFrames(2);
    }

    WeaponsScene scene;
    std::vector<IconUnit*> icons;
    std::vector<EType> selections;
    engine::di::SignalConnection connection;
};

TEST_F(IconStripTest, OnlyAnIconCloserThanTheLimitIsHighlighted) {
    // The limit lies above 35.4 and no higher than 35.5. The ship at -35.4 shows that the side
    // does not matter.
    Load({{EType::Ballista, 35.4f}, {EType::Catapult, 35.5f}, {EType::Ship, -35.4f}});
    scene.RunSeconds(1.0);  // the glide settles
    struct Expect {
        std::size_t icon;
        bool highlighted;
    };
    for (Expect e : {Expect{0, true}, Expect{1, false}, Expect{2, true}}) {
        SCOPED_TRACE(e.icon);
        const auto& artwork = *icons[e.icon]->Owner().Child(0);
        EXPECT_EQ(icons[e.icon]->IsAtCentre(), e.highlighted);
        if (e.highlighted) {
            EXPECT_NEAR(artwork.Position().y, 50.0f, 1e-3f) << "raised to the marker";
            // The picture goes up to the marker's height but stays over its own icon, at x = 35.4
            // for the first one, rather than moving to the marker's x = 0.
            EXPECT_NEAR(artwork.Position().x, icons[e.icon]->Owner().Position().x, 1e-3f);
            EXPECT_NEAR(artwork.LocalScale().x, 1.25f, 1e-4f);
        } else {
            EXPECT_EQ(artwork.LocalPosition(), (engine::Vec3{0, 0, 0}));
            EXPECT_NEAR(artwork.LocalScale().x, 1.0f, 1e-4f);
        }
    }
}

TEST_F(IconStripTest, AHighlightedIconSettlesBackWhenScrolledAway) {
    Load({{EType::Ballista, 0.0f}, {EType::Catapult, 200.0f}});
    scene.RunSeconds(1.0);  // the glide settles
    // Moves the strip 200 to the left, which takes the first icon from the marker to x = -200, far
    // outside the limit.
    Centre(1);
    scene.RunSeconds(1.0);  // the glide settles
    const auto& artwork = *icons[0]->Owner().Child(0);
    EXPECT_NEAR(artwork.LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(artwork.LocalScale().x, 1.0f, 1e-4f);
}

// A release is compared with the last selected kind only. The second tap on the ballista is
// silent, yet going back to it after the catapult announces it again, and so does a return to
// Locked.
TEST_F(IconStripTest, AReleaseSelectsTheCentredKindOnlyWhenItIsNew) {
    Load({{EType::Locked, 0.0f}, {EType::Ballista, 200.0f}, {EType::Catapult, 400.0f}});
    Tap();
    EXPECT_TRUE(selections.empty()) << "Locked equals the kind a level starts with";

    Centre(1);
    Tap();
    Tap();
    EXPECT_EQ(selections, (std::vector<EType>{EType::Ballista})) << "the same kind is announced once";
    EXPECT_EQ(IconUnit::LastSelectedType(), EType::Ballista);

    Centre(2);
    Tap();
    Centre(1);
    Tap();
    Centre(0);
    Tap();
    EXPECT_EQ(selections,
              (std::vector<EType>{EType::Ballista, EType::Catapult, EType::Ballista, EType::Locked}));

    Centre(1);
    scene.RunFrames(3);
    EXPECT_EQ(selections.size(), 4u) << "no release, no selection";
}

// The last kind is read through the class, not an icon, so it could carry over from one level to
// the next. If it did, the tap after the reload would find the ship already selected and announce
// nothing.
TEST_F(IconStripTest, EveryLevelStartsFromLocked) {
    Load({{EType::Ship, 0.0f}});
    Tap();
    EXPECT_EQ(IconUnit::LastSelectedType(), EType::Ship);
    icons.clear();
    Load({{EType::Ship, 0.0f}});
    EXPECT_EQ(IconUnit::LastSelectedType(), EType::Locked);
    Tap();
    EXPECT_EQ(selections, (std::vector<EType>{EType::Ship}));
}

// A field that takes every drop of these tests: no castles, nothing blocking.
WeaponDropArea OpenField() {
    WeaponDropArea area;
    area.field = {{-100, -100}, {100, 100}};
    return area;
}

WeaponsConfig DragConfig(bool dragAndDrop) {
    WeaponsConfig config;
    config.ballista.dragAndDrop = dragAndDrop;
    return config;
}

// The parameter says whether the configuration lets the ballista be placed by dragging. Both
// values build the same canvas and icon, so the flag alone accounts for any difference.
class DragWeaponTest : public ::testing::TestWithParam<bool> {
protected:
    DragWeaponTest() : scene(DragConfig(GetParam())) {
        scene.Load([&](WeaponsScene& s) {
            auto& canvasObject = s.Scene().CreateObject("IconsCanvas");
            canvasObject.AddBehaviour<engine::Canvas>().SetSortOrder(5);
            auto& drag = s.Scene().CreateObject("DragBallista", &canvasObject);
            drag.SetPosition({100, 880, 0});
            drag.AddBehaviour<engine::RectTransform>(engine::Vec2{80, 80});
            drag.AddBehaviour<engine::Image>(engine::Color::Blue());
            auto& artwork = s.Scene().CreateObject("Artwork", &drag);
            artwork.AddBehaviour<engine::RectTransform>(engine::Vec2{80, 80});
            artwork.AddBehaviour<engine::Image>(engine::Color::White());
            auto recipe =
                MakeBallistaTemplate(ETeamSide::Down, s.ballista, s.BoltTemplate(ETeamSide::Down), false);
            dragWeapon = &drag.AddBehaviour<DragWeapon>(recipe, OpenField());
            dragObject = &drag;
        });
        scene.RunFrames(1);
    }
    std::vector<WeaponComponent*> Weapons() { return scene.Scene().FindAll<WeaponComponent>(); }
    engine::Image& OwnImage() { return *dragObject->GetBehaviour<engine::Image>(); }

    WeaponsScene scene;
    // A Ref rather than a pointer, because the component does not survive the load when dragging
    // is not allowed, and the test checks this by the Ref being empty.
    engine::Ref<DragWeapon> dragWeapon;
    engine::SceneObject* dragObject = nullptr;
};

TEST_P(DragWeaponTest, EachDragOfAnAllowedWeaponPlacesOneWeaponWhereItIsDropped) {
    const bool allowed = GetParam();
    EXPECT_EQ(static_cast<bool>(dragWeapon), allowed) << "a weapon not placed by dragging cannot be dragged";
    // The icon's own image is off at rest, on while a drag is under way and off again after the
    // drop.
    EXPECT_FALSE(OwnImage().Enabled());

    const engine::Vec2 drops[] = {{270, 300}, {400, 500}};
    auto& input = scene.Input();
    for (const engine::Vec2 drop : drops) {
        // Starts at the icon's position. After three frames the drag is still going on, so the
        // dragged picture can be examined; the four frames that follow finish it and drop the
        // weapon.
        input.Drag(input.Frame(), {100, 880}, drop, 4);
        scene.RunFrames(3);
        if (allowed) {
            ASSERT_NE(dragWeapon->DraggingIcon(), nullptr);
            EXPECT_EQ(dragWeapon->DraggingIcon()->Name(), DragWeapon::IconObjectName);
            EXPECT_EQ(dragWeapon->DraggingIcon()->Parent(), dragObject->Parent())
                << "drawn on the canvas, on top";
            // The last child of the canvas is drawn over its siblings.
            EXPECT_EQ(dragObject->Parent()->Children().back(), dragWeapon->DraggingIcon());
            EXPECT_TRUE(OwnImage().Enabled());
        }
        scene.RunFrames(4);
    }

    const auto weapons = Weapons();
    ASSERT_EQ(weapons.size(), allowed ? 2u : 0u);
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        // The drops are screen points while weapons stand in the world, so each is converted
        // through the camera. Comparing by index expects the weapons in the order they were
        // dropped.
        const engine::Vec3 expected = engine::Camera::Main()->ScreenToWorld(drops[i]);
        EXPECT_NEAR(weapons[i]->Owner().Position().x, expected.x, 1e-3f);
        EXPECT_NEAR(weapons[i]->Owner().Position().y, expected.y, 1e-3f);
        EXPECT_TRUE(weapons[i]->IsActiveAndEnabled()) << "injected and taking part";
        // The weapon belongs to the scene itself; under the canvas it would be part of the
        // interface.
        EXPECT_EQ(weapons[i]->Owner().Parent(), nullptr);
    }
    if (allowed) {
        EXPECT_EQ(dragWeapon->DraggingIcon(), nullptr);
        EXPECT_EQ(scene.Scene().FindObject(DragWeapon::IconObjectName), nullptr) << "the picture is gone";
        EXPECT_FALSE(OwnImage().Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(DragAndDrop, DragWeaponTest, ::testing::Bool());

// The handlers are called directly, since no canvas is there to route pointer events. The begin
// finds no canvas and makes no picture, and the move and the end must then cope with having none.
TEST(DragWeaponOutsideCanvasTest, ADragOutsideAnyCanvasIsIgnored) {
    WeaponsScene scene(DragConfig(true));
    DragWeapon* drag = nullptr;
    scene.Load([&](WeaponsScene& s) {
        auto recipe =
            MakeBallistaTemplate(ETeamSide::Down, s.ballista, s.BoltTemplate(ETeamSide::Down), false);
        drag = &s.Scene().CreateObject("Loose").AddBehaviour<DragWeapon>(recipe, OpenField());
    });
    engine::PointerEventData event;
    event.position = {10, 10};
    drag->OnBeginDrag(event);
    drag->OnDrag(event);
    drag->OnEndDrag(event);
    scene.RunFrames(1);
    EXPECT_EQ(drag->DraggingIcon(), nullptr);
    EXPECT_TRUE(scene.Scene().FindAll<WeaponComponent>().empty());
}

// Bottom has no RectTransform, while both of its ancestors do, so the search must stop at Middle.
// Top finds its own, a type found nowhere gives null, and so does a null start.
TEST(FindInParentsTest, FindsOnTheObjectOrTheNearestAncestor) {
    WeaponsScene scene;
    scene.Load();
    auto& top = scene.Scene().CreateObject("Top");
    auto& middle = scene.Scene().CreateObject("Middle", &top);
    auto& bottom = scene.Scene().CreateObject("Bottom", &middle);
    auto& outer = top.AddBehaviour<engine::RectTransform>();
    auto& inner = middle.AddBehaviour<engine::RectTransform>();
    EXPECT_EQ(FindInParents<engine::RectTransform>(&bottom), &inner);
    EXPECT_EQ(FindInParents<engine::RectTransform>(&top), &outer);
    EXPECT_EQ(FindInParents<engine::Canvas>(&bottom), nullptr);
    EXPECT_EQ(FindInParents<engine::RectTransform>(nullptr), nullptr);
}

}  // namespace
}  // namespace game::testing
