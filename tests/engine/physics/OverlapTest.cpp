// Asking the world which colliders overlap a circle.
#include <algorithm>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

using OverlapTest = PhysicsScene;

// Compared by pointer. Asking for the base type Collider2D finds a circle or a box alike, so one
// helper serves all four objects.
bool Holds(const std::vector<Collider2D*>& found, SceneObject& object) {
    return std::find(found.begin(), found.end(), object.GetBehaviour<Collider2D>()) != found.end();
}

TEST_F(OverlapTest, FindsEachColliderTheCircleTouchesOnceWhateverItsBody) {
    auto& ball = Ball("Ball", {0, 0}, RigidbodyType2D::Dynamic, "Red", 0.5f);
    auto& wall = scene.CreateObject("Wall");
    wall.SetPosition({3, 0, 0});
    wall.AddBehaviour<BoxCollider2D>(Vec2{1.0f, 4.0f});  // fixed in the world, no body of its own
    auto& far = Ball("Far", {0, 5}, RigidbodyType2D::Kinematic, "Blue");
    // Its centre is 0.2 from that of the first circle asked about, well within reach, so only
    // being inactive can keep it out of that answer.
    auto& off = Ball("Off", {0.2f, 0.2f}, RigidbodyType2D::Static, "Blue");
    off.SetActive(false);
    loop.RunFrames(1);

    struct Case {
        const char* name;
        Vec2 centre;
        float radius;
        bool ball;
        bool wall;
    };
    // The ball ends at x 0.5 and the wall begins at 2.5, both 1.0 away from x 1.5: a radius of
    // 0.45 misses them, 1.1 reaches both. The corner at (3.5, 2) is about 0.28 from (3.7, 2.2),
    // beyond 0.25, though the bounding boxes overlap.
    for (const Case c : {Case{"over the ball", {0.2f, 0}, 0.1f, true, false},
                         Case{"just short of both", {1.5f, 0}, 0.45f, false, false},
                         Case{"reaching both", {1.5f, 0}, 1.1f, true, true},
                         Case{"by the box's corner", {3.7f, 2.2f}, 0.25f, false, false},
                         Case{"into the box's side", {3.55f, 1.8f}, 0.1f, false, true}}) {
        SCOPED_TRACE(c.name);
        const auto found = world.OverlapCircle(c.centre, c.radius);
        EXPECT_EQ(Holds(found, ball), c.ball);
        EXPECT_EQ(Holds(found, wall), c.wall);
        EXPECT_FALSE(Holds(found, far));
        EXPECT_FALSE(Holds(found, off)) << "a deactivated collider is out of the world";
        // The size catches what Holds cannot: a collider listed twice.
        EXPECT_EQ(found.size(), (c.ball ? 1u : 0u) + (c.wall ? 1u : 0u));
    }
}

}  // namespace
}  // namespace engine::test
