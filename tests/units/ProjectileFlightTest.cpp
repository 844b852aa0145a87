// Flight of a projectile on its own: the measured distance, the height effect, the landing event,
// the catapult stone's late damage collider, hits and water.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/CountingSounds.h"
#include "tests/units/WeaponsScene.h"
#include "vocabulary/SoundCues.h"

namespace game::testing {
namespace {

// Holds a flight and its event counts. Once the object is destroyed the Ref tests false, which is
// how the tests see a removal; the plain projectile pointer gives no such sign, so check object
// before using it late in a flight.
struct Launched {
    ProjectileComponent* projectile = nullptr;
    engine::Ref<engine::SceneObject> object;
    int landings = 0;
    int waterHits = 0;
};

// How the flight ends, as the template is told.
struct Ending {
    // The default of three frames of 0.02 s lets a landed projectile disappear soon; tests that
    // look at it after its landing pass a longer time.
    float lingerSeconds = 0.06f;
    bool removeOnEnd = true;
    const char* touchdownLayer = "";
};

// Launches along +x at 10 units per second (force 50 on mass 0.1 over one 0.02 s step).
Launched Launch(WeaponsScene& scene, const Projectile& asset, float distance, engine::Vec2 from = {0, 0},
                Ending ending = {}) {
    ProjectileTemplateSettings settings;
    settings.removeOnEnd = ending.removeOnEnd;
    settings.projectile = &asset;
    settings.layerName = "BlueProjectile";
    settings.touchdownLayerName = ending.touchdownLayer;
    settings.landingLingerSeconds = ending.lingerSeconds;
    const auto recipe = MakeProjectileTemplate(settings);
    Launched launched;
    auto& object = scene.Scene().Instantiate(recipe.recipe, {from.x, from.y, 0}, 0.0f);
    launched.object = &object;
    launched.projectile = object.GetBehaviour<ProjectileComponent>();
    launched.projectile->SetDistance(distance);
    // The force is added once and acts for one step, so the speed then stays at 10 units per
    // second, or 0.2 units a frame. That 0.2 is the slack the distance checks below allow.
    object.GetBehaviour<engine::Rigidbody2D>()->AddForce({50.0f, 0.0f});
    return launched;
}

// The listeners keep a reference to the caller's variable, so call this on the variable the test
// goes on using, not on one that is copied afterwards, and keep it alive while the projectile can
// still raise events.
void Count(Launched& launched) {
    launched.projectile->EventOnDestroy().AddListener([&launched] { ++launched.landings; });
    launched.projectile->EventOnWater().AddListener([&launched] { ++launched.waterHits; });
}

// Sits on the obstacle rather than on the projectile, so it still holds its count after the
// projectile has been removed.
class ContactCounter final : public engine::Behaviour {
public:
    void OnContactBegin2D(const engine::Contact2D&) override { ++contacts; }
    int contacts = 0;
};

// The box is centred on the point: at x = 3 it covers x from 2.75 to 3.25 and two units up and
// down. A sensor reports contacts without stopping what flies through it.
engine::SceneObject& Obstacle(WeaponsScene& scene, const char* name, engine::Vec2 at, const char* layer,
                              bool sensor = false) {
    auto& object = scene.Scene().CreateObject(name);
    object.SetPosition({at.x, at.y, 0});
    object.SetLayer(layer);
    object.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
    object.AddBehaviour<engine::BoxCollider2D>(engine::Vec2{0.5f, 4.0f}).SetIsTrigger(sensor);
    object.AddBehaviour<ContactCounter>();
    return object;
}

class ProjectileFlightTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Load(); }
    WeaponsScene scene;
};

TEST_F(ProjectileFlightTest, FliesItsDistanceGrowingToMidFlightAndLandsOnce) {
    struct Case {
        float scaleCoefficient;
        float peakScale;
    };
    // The height term peaks at ratio 0.5, so the peak scale is 1 + 0.5 * coefficient: 2.5 gives
    // 2.25, 0 leaves 1, and 1 gives 1.5.
    for (const Case c : {Case{2.5f, 2.25f}, Case{0.0f, 1.0f}, Case{1.0f, 1.5f}}) {
        SCOPED_TRACE(c.scaleCoefficient);
        Projectile asset;
        asset.scaleCoefficient = c.scaleCoefficient;
        // Lingers long after landing: the landing event must still come only once.
        Launched bolt = Launch(scene, asset, 10.0f, {0, 0}, {.lingerSeconds = 5.0f});
        Count(bolt);

        float peak = 0.0f;
        int landedAtFrame = -1;
        float flownAtLanding = 0.0f;
        // Seventy frames cover 14 units, well past the landing at 10, so a repeated landing event
        // or a scale that stops changing would show up.
        for (int frame = 0; frame < 70 && bolt.object; ++frame) {
            scene.RunFrames(1);
            const float ratio = bolt.projectile->Ratio();
            // Rises from 0 to 0.5 at mid-flight, falls back to 0 at the landing point and turns
            // negative beyond it, so the expected scale drops below 1 there.
            const float tent = ratio < 0.5f ? ratio : 1.0f - ratio;
            ASSERT_NEAR(bolt.object->LocalScale().x, 1.0f + tent * c.scaleCoefficient, 1e-4f)
                << "frame " << frame;
            ASSERT_FLOAT_EQ(bolt.object->LocalScale().z, 1.0f + tent * c.scaleCoefficient);
            peak = std::max(peak, bolt.object->LocalScale().x);
            // Keeps the distance of the first landed frame; later frames would overwrite it with a
            // larger one and hide a late landing.
            if (bolt.landings > 0 && landedAtFrame < 0) {
                landedAtFrame = frame;
                flownAtLanding = bolt.projectile->CurrentDistance();
            }
        }
        EXPECT_NEAR(peak, c.peakScale, 0.02f);
        EXPECT_GE(flownAtLanding, 10.0f);
        EXPECT_LT(flownAtLanding, 10.0f + 0.2f + 1e-3f)
            << "the landing comes at the first frame past the distance";
        EXPECT_EQ(bolt.landings, 1);
        EXPECT_EQ(bolt.waterHits, 0);
        ASSERT_TRUE(bolt.object) << "still lingering";
        EXPECT_LT(bolt.object->LocalScale().x, 1.0f + 1e-4f)
            << "the scale goes on shrinking beyond the landing point";
        // The listeners refer to this iteration's variable, so the lingering object goes before
        // the variable does, and the frame lets the removal happen ahead of the next case.
        scene.Scene().Destroy(*bolt.object);
        scene.RunFrames(1);
    }
}

// Two units take 0.2 s, so the landing is behind at 0.3 s. The default linger of 0.06 s has also
// run out by the check at 0.4 s.
TEST_F(ProjectileFlightTest, TheTemplateRemovesTheProjectileShortlyAfterLanding) {
    Launched bolt = Launch(scene, scene.bolt, 2.0f);
    Count(bolt);
    scene.RunSeconds(0.3);
    EXPECT_EQ(bolt.landings, 1);
    scene.RunSeconds(0.1);
    EXPECT_FALSE(bolt.object);
}

// A distance of 0 means no landing point. Two seconds at 10 units per second make about 20 units,
// so the bound of 15 leaves room for the start.
TEST_F(ProjectileFlightTest, WithoutADistanceItNeverLandsAndKeepsItsScale) {
    Launched bolt = Launch(scene, scene.bolt, 0.0f);
    Count(bolt);
    scene.RunSeconds(2.0);
    ASSERT_TRUE(bolt.object);
    EXPECT_EQ(bolt.landings, 0);
    EXPECT_FLOAT_EQ(bolt.object->LocalScale().x, 1.0f);
    EXPECT_GT(bolt.object->Position().x, 15.0f) << "it keeps flying";
}

TEST_F(ProjectileFlightTest, ACatapultStoneArmsItsColliderOnlyForTheLastStretch) {
    Launched stone = Launch(scene, scene.stone, 10.0f, {0, 0}, {.lingerSeconds = 5.0f});
    stone.projectile->SetColliderRadiusDamage(2.0f);
    engine::SceneObject* collider = stone.object->FindChild("DamageCollider");
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->LocalScale(), (engine::Vec3{2, 2, 1}));

    // These two bracket the arming point from both sides. A collider that switched off again after
    // arming would push the unarmed distance past 9.75 and fail the check as well.
    float lastUnarmed = -1.0f;
    float firstArmed = -1.0f;
    // Sixty frames are 12 units, enough to pass the landing at 10. The long linger keeps the
    // stone, and with it the child that collider points to, alive throughout.
    for (int frame = 0; frame < 60; ++frame) {
        scene.RunFrames(1);
        if (collider->ActiveSelf()) {
            if (firstArmed < 0) firstArmed = stone.projectile->CurrentDistance();
        } else {
            lastUnarmed = stone.projectile->CurrentDistance();
        }
    }
    EXPECT_LE(lastUnarmed, 9.75f);
    EXPECT_GT(firstArmed, 9.75f);
    EXPECT_LT(firstArmed, 9.75f + 0.2f + 1e-3f);
}

// A positive radius becomes the child's x and y scale, as the test above shows with 2; at 0 or
// below the call leaves the scale at 1.
TEST_F(ProjectileFlightTest, ADamageRadiusOfZeroOrLessKeepsTheAuthoredColliderScale) {
    for (float radius : {0.0f, -1.0f}) {
        Launched bolt = Launch(scene, scene.bolt, 5.0f);
        bolt.projectile->SetColliderRadiusDamage(radius);
        EXPECT_EQ(bolt.object->FindChild("DamageCollider")->LocalScale(), (engine::Vec3{1, 1, 1}));
    }
}

// The lanes at y = 0 and y = 5 lie apart, since the boxes reach from -2 to 2 and from 3 to 7. With
// a distance of 20 a landing would take 2 s, so whatever ends a flight within 0.6 s is a contact.
TEST_F(ProjectileFlightTest, ABoltEndsAtItsFirstContactAndWaterOnlyRaisesTheWaterEvent) {
    Obstacle(scene, "Wall", {3, 0}, "Red");
    Obstacle(scene, "River", {3, 5}, ProjectileComponent::WaterLayerName);

    CountingSounds sounds;
    Launched intoWall = Launch(scene, scene.bolt, 20.0f, {0, 0});
    Launched intoRiver = Launch(scene, scene.bolt, 20.0f, {0, 5});
    Count(intoWall);
    Count(intoRiver);
    scene.RunSeconds(0.6);

    EXPECT_EQ(intoWall.landings, 1);
    EXPECT_EQ(intoWall.waterHits, 0);
    EXPECT_FALSE(intoWall.object) << "removed at its hit";

    EXPECT_EQ(intoRiver.landings, 0);
    EXPECT_EQ(intoRiver.waterHits, 1);
    EXPECT_FALSE(intoRiver.object) << "removed by its splash";
    // Both shots share one counter, so a single hit and a single splash also show that the river
    // shot made no hit sound and the wall shot no splash.
    EXPECT_EQ(sounds.Played(SoundCues::Hit), 1);
    EXPECT_EQ(sounds.Played(SoundCues::Splash), 1);
}

// With the water meeting only the touchdown, as on the game's field: a shot flies over a river and
// splashes only where it comes down in one, and then sends neither the landing's sound nor a second
// end.
TEST_F(ProjectileFlightTest, AShotSplashesWhereItComesDownInWaterAndFliesOverItOtherwise) {
    engine::PhysicsWorld2D::Current()->SetLayerCollision(ProjectileComponent::WaterLayerName,
                                                         "BlueProjectile", false);
    auto& river = *Obstacle(scene, "River", {3, 0}, ProjectileComponent::WaterLayerName, true)
                       .GetBehaviour<ContactCounter>();
    // The river covers x from 2.75 to 3.25: distances 3.0 and 3.1 come down inside it, while 6.0
    // crosses it and ends on dry ground.
    struct Case {
        const char* what;
        const Projectile* asset;
        float distance;
        bool splashes;
    };
    for (const Case c : {Case{"bolt into the river", &scene.bolt, 3.0f, true},
                         Case{"bolt over the river", &scene.bolt, 6.0f, false},
                         Case{"stone into the river", &scene.stone, 3.1f, true},
                         Case{"stone over the river", &scene.stone, 6.0f, false}}) {
        SCOPED_TRACE(c.what);
        river.contacts = 0;
        CountingSounds sounds;
        Launched shot = Launch(scene, *c.asset, c.distance, {0, 0}, {.touchdownLayer = "Touchdown"});
        Count(shot);
        float splashedAt = -1.0f;
        // Records the position while the event is being raised, because the object is already gone
        // when the checks run.
        shot.projectile->EventOnWater().AddListener([&] { splashedAt = shot.object->Position().x; });
        scene.RunSeconds(1.5);
        EXPECT_FALSE(shot.object) << "removed";
        // One end event either way: coming down in water still counts as the landing, unlike the
        // contact in mid-flight above, which raised the water event alone.
        EXPECT_EQ(shot.landings, 1);
        EXPECT_EQ(shot.waterHits, c.splashes ? 1 : 0);
        EXPECT_EQ(river.contacts, c.splashes ? 1 : 0);
        if (c.splashes) {
            EXPECT_NEAR(splashedAt, c.distance, 1e-3f) << "on its landing point";
        }
        EXPECT_EQ(sounds.Played(SoundCues::Splash), c.splashes ? 1 : 0);
        EXPECT_EQ(sounds.Played(SoundCues::Hit), c.splashes ? 0 : 1);
    }
}

TEST_F(ProjectileFlightTest, AProjectileThatSurvivesAContactStillLandsLater) {
    Obstacle(scene, "Banner", {3, 0}, "Red", true);
    // Without the height effect: a collider that changes size meets what it overlaps anew.
    Projectile flat;
    flat.scaleCoefficient = 0.0f;
    Launched bolt = Launch(scene, flat, 6.0f, {0, 0}, {.removeOnEnd = false});
    Count(bolt);
    // At 0.45 s the bolt has flown about 4.5 units, past the banner around x = 3 but short of its
    // landing at 6; the next 0.4 s bring it to about 8.5.
    scene.RunSeconds(0.45);
    EXPECT_EQ(bolt.landings, 1) << "the contact";
    EXPECT_FALSE(bolt.projectile->WasDestroyed()) << "a contact is not a landing";
    scene.RunSeconds(0.4);
    EXPECT_EQ(bolt.landings, 2) << "and then the landing";
    EXPECT_TRUE(bolt.projectile->WasDestroyed());
    EXPECT_TRUE(bolt.object) << "nothing wired removes it";
}

// The flight of 8 units takes 0.8 s, so 1.2 s also cover the short linger. The boxes are solid, so
// a stone armed too early would meet the midway one.
TEST_F(ProjectileFlightTest, ACatapultStoneFliesOverWhatLiesOnItsWayAndHitsWhereItLands) {
    auto& midway = *Obstacle(scene, "Midway", {3, 0}, "Red").GetBehaviour<ContactCounter>();
    auto& atLanding = *Obstacle(scene, "AtLanding", {8, 0}, "Red").GetBehaviour<ContactCounter>();
    Launched stone = Launch(scene, scene.stone, 8.0f);
    Count(stone);
    scene.RunSeconds(1.2);

    EXPECT_EQ(midway.contacts, 0) << "it flies over what lies on its way";
    EXPECT_EQ(atLanding.contacts, 1) << "the armed stone touches what lies under its landing point";
    // At least one, because a contact and the landing can each raise this event.
    EXPECT_GE(stone.landings, 1);
    EXPECT_FALSE(stone.object);
}

TEST_F(ProjectileFlightTest, ALandedStoneRestsOnItsLandingPointAndHitsNothingBeyond) {
    // The armed collider (radius 1) reaches x = 9 from the landing point at 8; this box begins at 9.25.
    auto& beyond = *Obstacle(scene, "Beyond", {9.5f, 0}, "Red").GetBehaviour<ContactCounter>();
    Launched stone = Launch(scene, scene.stone, 8.0f, {0, 0}, {.lingerSeconds = 0.5f});
    Count(stone);
    // Stops on the very frame of the landing, so the position is read before any later movement
    // could blur it; the cap of 200 frames ends the loop if no landing comes.
    for (int frame = 0; frame < 200 && stone.landings == 0; ++frame) scene.RunFrames(1);
    ASSERT_EQ(stone.landings, 1);
    EXPECT_NEAR(stone.object->Position().x, 8.0f, 1e-3f) << "on the landing point, not a frame past it";
    // Shorter than the 0.5 s linger, so the stone must still exist. Without being stopped it would
    // travel about 4 more units here and run into the box beyond.
    scene.RunSeconds(0.4);

    ASSERT_TRUE(stone.object) << "still lingering on its landing point";
    EXPECT_NEAR(stone.object->Position().x, 8.0f, 1e-3f);
    EXPECT_NEAR(stone.object->Position().y, 0.0f, 1e-3f);
    EXPECT_EQ(beyond.contacts, 0);
}

}  // namespace
}  // namespace game::testing
