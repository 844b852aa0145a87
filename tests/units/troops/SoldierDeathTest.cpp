/*
 * Checks when a soldier dies and what follows from it. Most tests hand a made-up contact straight
 * to OnContactBegin2D, so the outcome depends on the contact and the level status alone; the last
 * test lets the physics step deliver it. DeathFixture loads the battlefield, spawns both
 * formations and records the side of each soldier whose death signal fires. It leaves the level
 * unstarted, so a test that expects a death has to call StartLevel first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/units/troops/TroopsScene.h"
#include "units/projectiles/ProjectileComponent.h"
#include "units/ships/ShipTemplates.h"
#include "units/troops/SoldierAnimator.h"
#include "units/troops/TroopTemplates.h"
#include "vocabulary/Signals.h"

namespace troops_test {
namespace {

using game::ETeamSide;
using game::SoldierComponent;
using Status = game::GameWorld::ELevelStatus;

// A battlefield with both formations spawned, recording every death signal.
struct DeathFixture {
    explicit DeathFixture(TroopSettings settings = {}, std::optional<game::FieldRect> field = {})
        : scene(settings) {
        // Must come before Load, which copies the field into the formation templates; a later
        // change would not reach the spawned soldiers.
        scene.field = field;
        scene.Load();
        scene.SpawnFormations();
        scene.RunFrames(1);
        // The handler holds this, so the fixture has to stay where it was built. It stores only
        // the side, which remains valid whatever becomes of the soldier.
        deaths = scene.Bus().Connect<game::SoldierDeathSignal>(
            [this](const game::SoldierDeathSignal& s) { sides.push_back(s.Soldier->TeamSide()); });
    }

    // The list is a temporary, but the soldier belongs to the scene, so the reference outlives it.
    // There must be at least one active soldier on the side, since front() of an empty list is
    // undefined.
    SoldierComponent& First(ETeamSide side) { return *scene.Soldiers(side).front(); }

    // Another object for the contact to come from: plain, carrying a projectile, or a ship.
    engine::SceneObject& Other(const std::string& kind) {
        // Any kind other than the two projectile names gives a bare object, which leaves the layer
        // name as the only thing that can kill.
        auto& object = scene.Scene().CreateObject("Other" + kind);
        if (kind == "ballista" || kind == "catapult") {
            // Each projectile has its own allocation because the component is given a raw pointer:
            // growing the vector moves the owners, not the projectiles.
            projectiles.push_back(std::make_unique<game::Projectile>());
            projectiles.back()->type =
                kind == "ballista" ? game::EWeaponType::Ballista : game::EWeaponType::Catapult;
            object.AddBehaviour<game::ProjectileComponent>(projectiles.back().get(), nullptr);
        }
        return object;
    }

    engine::SceneObject& Ship() {
        game::ShipTemplateSettings settings;
        settings.ship = &ship;
        settings.route = {{3, 0, 0}};
        return scene.Scene().Instantiate(game::MakeShipTemplate(settings));
    }

    // The other object may be null, for tests where the layer name alone should decide. The
    // trigger flag keeps its default, so a test that needs it sets it on the returned contact.
    static engine::Contact2D ContactWith(engine::SceneObject* other, const std::string& layer,
                                         engine::Vec2 relativeVelocity = {}) {
        engine::Contact2D contact;
        contact.other = other;
        contact.otherLayerName = layer;
        contact.relativeVelocity = relativeVelocity;
        return contact;
    }

    TroopsScene scene;
    game::Ship ship;
    std::vector<std::unique_ptr<game::Projectile>> projectiles;
    std::vector<ETeamSide> sides;
    // Declared last and therefore destroyed first, before the list its handler writes to and the
    // scene that owns the bus.
    engine::di::SignalConnection deaths;
};

// The side is that of the soldier being hit, while the layer belongs to whatever touches it. With
// fromShip set, the other object is a real ship instead of a plain one.
struct ContactCase {
    const char* name;
    ETeamSide side;
    const char* layer;
    bool fromShip;
    bool deadly;
};

// Without a ship, death depends on finding the enemy's colour in the layer name, with exact case
// and at any position: "CastleBlue" kills a red soldier, while "redStone" spares a blue one
// because it does not contain "Red". A ship kills on any of the listed layers, even the soldier's
// own colour.
TEST(SoldierContact, EnemyColourOrAShipKillsDuringTheBattle) {
    const ContactCase cases[] = {
        {"blue hit by red", ETeamSide::Down, "RedProjectile", false, true},
        {"blue touched by blue", ETeamSide::Down, "BlueProjectile", false, false},
        {"red hit by blue", ETeamSide::Up, "BluePetard", false, true},
        {"red touched by red", ETeamSide::Up, "Red", false, false},
        {"colour test is case-sensitive", ETeamSide::Down, "redStone", false, false},
        {"colour anywhere in the name", ETeamSide::Up, "CastleBlue", false, true},
        {"uncoloured layer", ETeamSide::Down, "Default", false, false},
        {"a ship kills blue on any layer", ETeamSide::Down, "Default", true, true},
        {"a ship kills red on a red layer", ETeamSide::Up, "Red", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so that a soldier killed in one row and its recorded signal
        // cannot affect the next.
        DeathFixture f;
        f.scene.StartLevel();
        auto& other = c.fromShip ? f.Ship() : f.Other("plain");
        auto& soldier = f.First(c.side);
        soldier.OnContactBegin2D(DeathFixture::ContactWith(&other, c.layer));
        EXPECT_EQ(soldier.WasDied(), c.deadly);
        EXPECT_EQ(f.sides.size(), c.deadly ? 1u : 0u);
        if (c.deadly) {
            EXPECT_EQ(f.sides.front(), c.side);
        }
    }
}

// The contact is a blue soldier hit from "RedProjectile", which is deadly in the table above.
// Survival here can therefore only come from the level status or the trigger flag.
TEST(SoldierContact, OutsideTheBattleOrOnATriggerNobodyDies) {
    struct Case {
        const char* name;
        bool start;
        bool finish;
        bool trigger;
    };
    for (const Case c : {Case{"before the level starts", false, false, false},
                         Case{"after the level finished", true, true, false},
                         Case{"a trigger overlap", true, false, true}}) {
        SCOPED_TRACE(c.name);
        DeathFixture f;
        if (c.start) f.scene.StartLevel();
        // Ends the level without killing anyone, so the soldier hit next is still alive and only
        // the finished status protects it.
        if (c.finish) f.scene.World().OnDefeat(game::ELevelEndCause::ArmyBeaten);
        auto contact = DeathFixture::ContactWith(&f.Other("plain"), "RedProjectile");
        contact.isTrigger = c.trigger;
        auto& soldier = f.First(ETeamSide::Down);
        soldier.OnContactBegin2D(contact);
        EXPECT_FALSE(soldier.WasDied());
        EXPECT_TRUE(f.sides.empty());
    }
}

TEST(SoldierContact, DiesOnceWithTheFallenLookAndEffectsOnce) {
    DeathFixture f;
    f.scene.StartLevel();
    auto& soldier = f.First(ETeamSide::Down);
    int effects = 0;
    soldier.EventOnContact().AddListener([&] { ++effects; });
    auto& other = f.Other("plain");

    soldier.OnContactBegin2D(DeathFixture::ContactWith(&other, "RedProjectile"));
    // Calling the handler directly gets past the collider that the first death switched off, so
    // this proves that the handler itself ignores a soldier already dead.
    soldier.OnContactBegin2D(DeathFixture::ContactWith(&other, "RedProjectile"));

    EXPECT_TRUE(soldier.WasDied());
    EXPECT_EQ(f.sides.size(), 1u) << "a second deadly contact fires no second signal";
    EXPECT_EQ(effects, 1);
    auto* animator = soldier.Owner().GetBehaviour<game::SoldierAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool(SoldierComponent::IsDead));
    // Only a change from the default look is required; the fallen colour itself is not fixed here.
    EXPECT_NE(soldier.Owner().GetBehaviour<engine::ShapeRenderer>()->GetColor(), game::SoldierLook{}.colour);
    EXPECT_FALSE(soldier.Owner().GetBehaviour<engine::CircleCollider2D>()->Enabled())
        << "a corpse hits nothing";
    // Neither the corpse nor its new parent may carry a formation. The parent is dereferenced in
    // the next check, so the corpse must still have one.
    EXPECT_EQ(soldier.Owner().GetBehaviour<game::TroopComponent>(), nullptr);
    EXPECT_EQ(soldier.Owner().Parent()->GetBehaviour<game::TroopComponent>(), nullptr)
        << "the corpse left its walking formation";
}

TEST(SoldierContact, ABallistaBoltFlingsTheDeadAndAStoneDoesNot) {
    for (const char* kind : {"ballista", "catapult"}) {
        SCOPED_TRACE(kind);
        DeathFixture f;
        f.scene.StartLevel();
        auto& soldier = f.First(ETeamSide::Down);
        auto* body = soldier.Owner().GetBehaviour<engine::Rigidbody2D>();
        // Read before the contact, because the stone case expects the body to keep exactly this
        // velocity, while the bolt case expects the contact's relative velocity to replace it.
        const engine::Vec2 before = body->Velocity();
        soldier.OnContactBegin2D(DeathFixture::ContactWith(&f.Other(kind), "RedProjectile", {0.0f, -12.0f}));
        ASSERT_TRUE(soldier.WasDied());
        const engine::Vec2 after = body->Velocity();
        if (std::string(kind) == "ballista") {
            EXPECT_FLOAT_EQ(after.x, 0.0f);
            EXPECT_FLOAT_EQ(after.y, -12.0f);
        } else {
            EXPECT_FLOAT_EQ(after.x, before.x);
            EXPECT_FLOAT_EQ(after.y, before.y);
        }
    }
}

// A bolt flings the dead soldier, who slides velocity / 3 (the soldiers' drag) before stopping: on a
// field, never beyond its edge.
TEST(SoldierContact, AFlungCorpseStopsOnTheField) {
    const game::FieldRect field{{-4.3f, -6.7f}, {4.3f, 6.7f}};
    const float radius = game::SoldierLook{}.radius;
    struct Case {
        const char* what;
        engine::Vec2 fling;
        bool reachesEdge;
    };
    // The first blue soldier starts at {-0.6, -4}. A fling of 5 slides 5/3, to about x = 1.07,
    // well inside. A fling of -30 would slide 10, far past the left edge at -4.3. The slanting one
    // would slide {-2, -4} and end at y = -8, below the bottom edge at -6.7.
    for (const Case c : {Case{"across the field, inside it", {5.0f, 0.0f}, false},
                         Case{"off the left edge", {-30.0f, 0.0f}, true},
                         Case{"off the bottom, slanting", {-6.0f, -12.0f}, true}}) {
        SCOPED_TRACE(c.what);
        DeathFixture f({}, field);
        f.scene.StartLevel();
        auto& soldier = f.First(ETeamSide::Down);
        const engine::Vec2 from = soldier.Owner().Position().XY();
        soldier.OnContactBegin2D(DeathFixture::ContactWith(&f.Other("ballista"), "RedProjectile", c.fling));
        ASSERT_TRUE(soldier.WasDied());
        // Long enough for the slide to have died out under a drag of 3, so the position read next
        // is the resting place.
        f.scene.RunSeconds(4.0);
        const engine::Vec2 at = soldier.Owner().Position().XY();
        // Together with the edge check below, this brackets the resting place: the corpse's whole
        // circle is on the field, yet 0.02 more margin would no longer fit.
        EXPECT_TRUE(field.Holds(at, radius - 1e-3f)) << at.x << ", " << at.y;
        // Along the line it was flung on.
        const engine::Vec2 slid = at - from;
        // A cross product, near zero only if the slide is parallel to the fling. Holding back y
        // alone in the slanting case would leave a slide of {-2, -2.7 + radius} and a result above
        // 7, so the slide must be shortened as a whole.
        EXPECT_NEAR(slid.x * c.fling.y - slid.y * c.fling.x, 0.0f, 0.02f);
        if (c.reachesEdge) {
            EXPECT_FALSE(field.Holds(at, radius + 0.02f)) << "it stops at the edge";
        } else {
            EXPECT_NEAR(slid.x, c.fling.x / 3.0f, 0.05f) << "an inside slide is left as it was";
        }
    }
}

// The level number tells the two endings apart: it is 1 after blue is wiped out and 2 after red
// is.
TEST(SoldierContact, ASideLosingItsLastSoldierLosesTheLevel) {
    struct Case {
        ETeamSide side;
        int levelAfter;
    };
    for (const Case c : {Case{ETeamSide::Down, 1}, Case{ETeamSide::Up, 2}}) {
        SCOPED_TRACE(c.side == ETeamSide::Down ? "blue falls: defeat" : "red falls: victory");
        DeathFixture f;
        f.scene.StartLevel();
        const char* enemy = c.side == ETeamSide::Down ? "Red" : "Blue";
        // Both soldiers are collected before the first one dies, so the second index still means
        // the survivor afterwards.
        auto soldiers = f.scene.Soldiers(c.side);
        ASSERT_EQ(soldiers.size(), 2u);
        soldiers[0]->OnContactBegin2D(DeathFixture::ContactWith(nullptr, enemy));
        EXPECT_EQ(f.scene.Status(), Status::LevelStarted) << "one soldier of the side still lives";
        soldiers[1]->OnContactBegin2D(DeathFixture::ContactWith(nullptr, enemy));
        EXPECT_EQ(f.scene.Status(), Status::LevelFinished);
        EXPECT_EQ(f.scene.LevelNumber(), c.levelAfter);
    }
}

TEST(SoldierContact, AnEnemyBodyKillsTheSoldierItTouchesInThePhysicsStep) {
    DeathFixture f;
    f.scene.StartLevel();
    auto blue = f.scene.Soldiers(ETeamSide::Down);
    ASSERT_EQ(blue.size(), 2u);
    const engine::Vec3 target = blue[0]->Owner().Position();
    // The stone starts 1.5 above the first soldier and falls at 10 per second, so it arrives
    // within 0.15 s, well inside the 0.4 s run. The second soldier stands 1.2 to the side, out of
    // its path, and has to survive.
    f.scene.AddMovingBody("Stone", TroopsScene::kRedProjectileLayer, {target.x, target.y + 1.5f},
                          {0.0f, -10.0f});
    f.scene.RunSeconds(0.4);
    EXPECT_TRUE(blue[0]->WasDied());
    EXPECT_FALSE(blue[1]->WasDied());
    EXPECT_EQ(f.sides, std::vector<ETeamSide>{ETeamSide::Down});
}

}  // namespace
}  // namespace troops_test
