/*
 * Runs PathFollower on a virtual clock and checks where its object stands after given times,
 * mostly on a bent route of three points. The distance travelled grows with speed and elapsed
 * time, and the route end decides what happens past the last point: hold, go round, or turn back.
 * Expected positions are worked out from that distance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VecExpect.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/PathFollower.h"

namespace engine {
namespace {

// Positions come from many small frame steps.
void ExpectOnRoute(Vec3 actual, Vec3 expected) { ExpectNear(actual, expected, 2e-3f); }

class PathFollowerTest : public ::testing::Test {
protected:
    // (0,0) -> (4,0) -> (4,3): 7 units open, 12 closed (the way back is 5 long).
    PathFollower& Ship(PathFollower::RouteEnd end, float speed = 2.0f) {
        return object.AddBehaviour<PathFollower>(std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, speed,
                                                 end);
    }

    Time time{Time::Mode::Virtual};
    Scene scene;
    FrameLoop loop{scene, time};
    SceneObject& object = scene.CreateObject("Ship");
};

TEST_F(PathFollowerTest, EachRouteEndPlacesTheObjectByDistanceTravelled) {
    using End = PathFollower::RouteEnd;
    struct Case {
        End end;
        double seconds;  // at 2 units per second
        Vec3 expected;
        bool finished;
    };
    // Loop at 5 s has gone 10 units, 10 - 7 = 3 of the 5 leading back, so it is 3/5 of the way
    // from (4, 3) to the start: (1.6, 1.2). PingPong at 7.5 s has gone 15, and 15 - 14 = 1 unit
    // out again.
    const Case cases[] = {
        {End::Stop, 2.0, {4, 0, 0}, false},        // the corner
        {End::Stop, 5.0, {4, 3, 0}, true},         // held at the end
        {End::Loop, 5.0, {1.6f, 1.2f, 0}, false},  // 3 units down the closing segment
        {End::Loop, 6.5, {1, 0, 0}, false},        // round again
        {End::PingPong, 5.0, {4, 0, 0}, false},    // 3 units back from the end
        {End::PingPong, 7.5, {1, 0, 0}, false},    // back at the start and out again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "end " << static_cast<int>(c.end) << " after " << c.seconds << " s");
        // A new scene and ship start each case at distance 0. The clock is shared and keeps
        // running, so travel has to count from the ship's creation.
        Scene local;
        FrameLoop localLoop(local, time);
        SceneObject& ship = local.CreateObject("Ship");
        auto& follower =
            ship.AddBehaviour<PathFollower>(std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 2.0f, c.end);
        localLoop.RunFor(c.seconds);
        ExpectOnRoute(ship.Position(), c.expected);
        EXPECT_EQ(follower.Finished(), c.finished);
    }
}

TEST_F(PathFollowerTest, SailsOnlyWhileActiveAndPicksUpWhereItStopped) {
    Ship(PathFollower::RouteEnd::Stop);
    loop.RunFor(1.0);
    ExpectOnRoute(object.Position(), {2, 0, 0});
    // The idle second must add nothing: had it counted, the last check would find the ship at 6
    // units, (4, 2).
    object.SetActive(false);
    loop.RunFor(1.0);
    ExpectOnRoute(object.Position(), {2, 0, 0});
    object.SetActive(true);
    loop.RunFor(1.0);
    ExpectOnRoute(object.Position(), {4, 0, 0});
}

TEST_F(PathFollowerTest, SpeedIsReadEveryFrameAndANegativeSpeedSailsBack) {
    PathFollower& follower = Ship(PathFollower::RouteEnd::Stop, 0.0f);
    loop.RunFor(1.0);
    ExpectOnRoute(object.Position(), {0, 0, 0});
    follower.SetSpeed(4.0f);  // set after creation, as a ship's configuration does
    loop.RunFor(1.5);
    ExpectOnRoute(object.Position(), {4, 2, 0});
    // From 6 units, one second at -4 leaves 2; another would give -2, which is held at 0.
    follower.SetSpeed(-4.0f);
    loop.RunFor(1.0);
    ExpectOnRoute(object.Position(), {2, 0, 0});
    loop.RunFor(1.0);
    ExpectOnRoute(object.Position(), {0, 0, 0});
    EXPECT_TRUE(follower.Finished()) << "back at the start it is heading for";
}

TEST_F(PathFollowerTest, ShortRoutesHoldOrLeaveTheObject) {
    object.SetPosition({9, 9, 0});
    auto& follower = object.AddBehaviour<PathFollower>();
    loop.RunFor(0.5);
    ExpectOnRoute(object.Position(), {9, 9, 0});  // no route: untouched

    follower.SetRoute({{1, 2, 0}});
    // A single point makes a route of length 0, and wrapping a distance by 0 would give NaN, so
    // the distance is checked to be finite for each route end.
    for (auto end :
         {PathFollower::RouteEnd::Stop, PathFollower::RouteEnd::Loop, PathFollower::RouteEnd::PingPong}) {
        follower.SetEnd(end);
        loop.RunFor(0.5);
        ExpectOnRoute(object.Position(), {1, 2, 0});
        EXPECT_TRUE(std::isfinite(follower.Distance()));
    }
}

}  // namespace
}  // namespace engine
