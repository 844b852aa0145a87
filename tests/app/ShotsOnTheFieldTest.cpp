// The authored field's rivers and obstacles as a shot meets them: a shot that comes down in a river
// splashes, one that flies over it lands beyond; a bolt that meets an obstacle ends there, while a
// stone flies over it.
#include <gtest/gtest.h>

#include "app/SiegeApp.h"
#include "battle/scene/GameAssets.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/app/HeadlessOptions.h"
#include "tests/support/CountingSounds.h"
#include "units/projectiles/ProjectileComponent.h"
#include "vocabulary/SoundCues.h"

namespace game {
namespace {

using engine::Vec2;

struct Shot {
    engine::Ref<engine::SceneObject> object;
    int ends = 0;
    int splashes = 0;
    bool landed = false;
    // Where the first end or splash came.
    Vec2 endedAt{-100.0f, -100.0f};
};

// Fires `shot` from `from`, to come down at `to`, as a weapon would.
void Fire(SiegeApp& app, const ProjectileTemplate& shot, Vec2 from, Vec2 to, Shot& record) {
    auto& object = app.GetScene().Instantiate(shot.recipe, {from.x, from.y, 0.0f}, 0.0f);
    record.object = &object;
    auto* projectile = object.GetBehaviour<ProjectileComponent>();
    projectile->SetDistance(Vec2::Distance(from, to));
    const auto remember = [&record, &object, projectile] {
        if (record.ends + record.splashes == 0) record.endedAt = object.Position().XY();
        record.landed = record.landed || projectile->WasDestroyed();
    };
    projectile->EventOnDestroy().AddListener([&record, remember] {
        remember();
        ++record.ends;
    });
    projectile->EventOnWater().AddListener([&record, remember] {
        remember();
        ++record.splashes;
    });
    object.GetBehaviour<engine::Rigidbody2D>()->SetVelocity((to - from).Normalized() * 8.0f);
}

class ShotsOnTheField : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.Start()) << app.Error();
        ASSERT_FALSE(app.ShowsConfigurationError());
        // Past the first frame, which places the random obstacles: put them away, each case
        // places its own.
        app.Loop().RunFor(0.1);
        obstacles = app.GetScene().FindObject("Obstacles", true);
        ASSERT_NE(obstacles, nullptr);
        for (engine::SceneObject* child : obstacles->Children()) child->SetActive(false);
    }

    SiegeApp app{HeadlessOptions("shots-on-the-field", 3u)};
    engine::SceneObject* obstacles = nullptr;
};

TEST_F(ShotsOnTheField, AShotThatComesDownInARiverSplashesAndOneThatFliesOverItLandsBeyond) {
    // The rivers run across the field at y = -1.7 and 0.9.
    struct Case {
        const char* what;
        bool stone;
        Vec2 to;
        bool splashes;
    };
    for (const Case c : {Case{"bolt into the near river", false, {-1.2f, -1.7f}, true},
                         Case{"bolt over it onto the grass", false, {-1.2f, -0.4f}, false},
                         Case{"stone into the far river", true, {-1.2f, 1.0f}, true},
                         Case{"stone over both onto the grass", true, {-1.2f, 2.5f}, false}}) {
        SCOPED_TRACE(c.what);
        testing::CountingSounds sounds;
        Shot shot;
        const GameAssets& assets = app.Assets();
        Fire(app, c.stone ? assets.stoneBlue : assets.boltBlue, {-1.2f, -4.5f}, c.to, shot);
        app.Loop().RunFor(1.5);

        EXPECT_FALSE(shot.object) << "removed";
        EXPECT_TRUE(shot.landed) << "it flew its whole way";
        EXPECT_EQ(shot.splashes, c.splashes ? 1 : 0);
        EXPECT_EQ(shot.ends, 1) << "its landing";
        EXPECT_NEAR(shot.endedAt.y, c.to.y, 1e-3f);
        EXPECT_EQ(sounds.Played(SoundCues::Splash), c.splashes ? 1 : 0);
        EXPECT_EQ(sounds.Played(SoundCues::Hit), c.splashes ? 0 : 1);
    }
}

TEST_F(ShotsOnTheField, ABoltThatMeetsAnObstacleEndsThereAndAStoneFliesOverIt) {
    auto& rock = app.GetScene().Instantiate(app.Assets().obstacles.front(), obstacles);
    rock.SetPosition({1.5f, -3.0f, 0.0f});
    app.Loop().RunFor(0.05);
    const GameAssets& assets = app.Assets();

    Shot bolt;
    Fire(app, assets.boltBlue, {1.5f, -4.8f}, {1.5f, -0.4f}, bolt);
    app.Loop().RunFor(1.5);
    EXPECT_FALSE(bolt.object);
    EXPECT_EQ(bolt.ends, 1);
    EXPECT_FALSE(bolt.landed) << "it never came down";
    EXPECT_LT(bolt.endedAt.y, -2.4f) << "it ended at the rock";

    Shot stone;
    Fire(app, assets.stoneBlue, {1.5f, -4.8f}, {1.5f, -0.4f}, stone);
    app.Loop().RunFor(1.5);
    EXPECT_FALSE(stone.object);
    EXPECT_TRUE(stone.landed);
    EXPECT_NEAR(stone.endedAt.y, -0.4f, 1e-3f) << "it flew over the rock";
}

}  // namespace
}  // namespace game
