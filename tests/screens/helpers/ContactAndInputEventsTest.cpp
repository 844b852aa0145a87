/*
 * Checks the helpers that turn physics contacts, key releases and touches into wired events. The
 * contact tests mostly hand a made-up contact straight to a helper, while one lets two bodies
 * collide in the physics world to prove that the whole route works. The input tests feed key and
 * pointer changes into single frames and count how often the event fires. Listeners count into
 * local variables of the test, so those must outlive the helpers' last event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "screens/helpers/InputEvents.h"
#include "screens/helpers/LayerContactEvent.h"
#include "tests/screens/helpers/HelperScene.h"

namespace game {
namespace {

using Names = std::vector<std::string>;

class ContactEventsTest : public testing::HelperScene {
protected:
    // Describes a contact in which the body and the touching collider sit on the same object; a
    // test that needs them apart changes the result afterwards.
    engine::Contact2D ContactWith(engine::SceneObject& other, bool trigger) {
        engine::Contact2D contact;
        contact.other = &other;
        contact.otherColliderObject = &other;
        contact.otherLayer = other.Layer();
        contact.otherLayerName = other.LayerName();
        contact.isTrigger = trigger;
        return contact;
    }
    template <typename T>
    T& Helper(Names layers, int& count) {
        // Each call makes a new object with its own listener, so helpers from earlier cases stay
        // in the scene but do not add to a later count.
        auto& helper = scene.CreateObject("Helper").AddBehaviour<T>(std::move(layers));
        helper.WiredEvent().AddListener([&count] { ++count; });
        return helper;
    }
};

TEST_F(ContactEventsTest, FiresOncePerContactWithAListedLayer) {
    auto& enemy = scene.CreateObject("Enemy");
    enemy.SetLayer("Enemy");
    struct Case {
        const char* label;
        Names layers;
        int expected;
    };
    // A layer listed twice must still fire once, names are compared with regard to case, and an
    // empty list matches nothing rather than everything.
    const Case cases[] = {
        {"listed", {"Friend", "Enemy"}, 1},
        {"listed twice", {"Enemy", "Enemy"}, 1},
        {"not listed", {"Friend"}, 0},
        {"case differs", {"enemy"}, 0},
        {"empty list", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int solid = 0;
        int overlap = 0;
        Helper<EventOnContact>(c.layers, solid).OnContactBegin2D(ContactWith(enemy, false));
        Helper<EventOnOverlap>(c.layers, overlap).OnContactBegin2D(ContactWith(enemy, true));
        EXPECT_EQ(solid, c.expected);
        EXPECT_EQ(overlap, c.expected);
    }
}

TEST_F(ContactEventsTest, SolidAndSensorContactsAreToldApart) {
    auto& enemy = scene.CreateObject("Enemy");
    enemy.SetLayer("Enemy");
    int solid = 0;
    int overlap = 0;
    // The trigger flags are swapped against the test above: the layer matches for both helpers, so
    // the kind of contact alone must keep them silent.
    Helper<EventOnContact>({"Enemy"}, solid).OnContactBegin2D(ContactWith(enemy, true));
    Helper<EventOnOverlap>({"Enemy"}, overlap).OnContactBegin2D(ContactWith(enemy, false));
    EXPECT_EQ(solid, 0);
    EXPECT_EQ(overlap, 0);
}

TEST_F(ContactEventsTest, LayerIsTheOneOfTheTouchingColliderObject) {
    auto& body = scene.CreateObject("Body");
    body.SetLayer("Friend");
    auto& part = scene.CreateObject("Part", &body);
    part.SetLayer("Enemy");
    engine::Contact2D contact = ContactWith(body, false);
    // The contact's own layer fields still say "Friend", taken from the body. A count of 1
    // therefore shows that the helper asks the touching collider's object for its layer.
    contact.otherColliderObject = &part;
    int count = 0;
    Helper<EventOnContact>({"Enemy"}, count).OnContactBegin2D(contact);
    EXPECT_EQ(count, 1);
}

// Two bodies pushed together through the physics world, once solid and once with a sensor.
TEST_F(ContactEventsTest, RealContactsReachTheHelpers) {
    for (bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "sensor" : "solid");
        auto& self = scene.CreateObject("Self");
        self.SetPosition({0, 0, 0});
        self.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
        self.AddBehaviour<engine::CircleCollider2D>(0.5f).SetIsTrigger(sensor);
        int solid = 0;
        int overlap = 0;
        self.AddBehaviour<EventOnContact>(Names{"Enemy"}).WiredEvent().AddListener([&] { ++solid; });
        self.AddBehaviour<EventOnOverlap>(Names{"Enemy"}).WiredEvent().AddListener([&] { ++overlap; });

        auto& enemy = scene.CreateObject("Enemy");
        enemy.SetLayer("Enemy");
        enemy.SetPosition({3, 0, 0});
        auto& body = enemy.AddBehaviour<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
        enemy.AddBehaviour<engine::CircleCollider2D>(0.5f);
        // The circles touch when their centres are 1 apart, so there are 2 units to cover from x =
        // 3. At speed 10 that takes about 0.2 s, or 10 frames of 0.02 s; the 30 frames below leave
        // room to spare.
        body.SetVelocity({-10, 0});
        Frames(30);
        EXPECT_EQ(solid, sensor ? 0 : 1);
        EXPECT_EQ(overlap, sensor ? 1 : 0);
        // The listeners refer to this pass's counters, so both objects must go before the counters
        // do. The extra frame lets the scene finish with them before the next pass builds a new
        // pair in the same places.
        scene.Destroy(self);
        scene.Destroy(enemy);
        Frame();
    }
}

class InputEventsTest : public testing::HelperScene {};

TEST_F(InputEventsTest, KeyFiresInTheFrameItIsReleasedNotWhileHeld) {
    int space = 0;
    int escape = 0;
    // No key is given here, so this also checks that Space is the default.
    scene.CreateObject("Space").AddBehaviour<EventOnKeyCode>().WiredEvent().AddListener([&] { ++space; });
    scene.CreateObject("Escape")
        .AddBehaviour<EventOnKeyCode>(engine::Key::Escape)
        .WiredEvent()
        .AddListener([&] { ++escape; });

    Frame([](engine::InputState& in) { in.KeyDown(engine::Key::Space); });
    // Fed input is used up by one poll, so these frames bring no change and the key simply stays
    // down.
    Frames(5);
    EXPECT_EQ(space, 0);
    Frame([](engine::InputState& in) { in.KeyUp(engine::Key::Space); });
    EXPECT_EQ(space, 1);
    Frames(3);
    EXPECT_EQ(space, 1);
    EXPECT_EQ(escape, 0);
    // Press and release within the same frame must still count as a release.
    Frame([](engine::InputState& in) {
        in.KeyDown(engine::Key::Escape);
        in.KeyUp(engine::Key::Escape);
    });
    EXPECT_EQ(escape, 1);
    EXPECT_EQ(space, 1);
}

TEST_F(InputEventsTest, TouchFiresOnceInTheFrameOfEachPress) {
    int touches = 0;
    scene.CreateObject("Touch").AddBehaviour<EventOnTouch>().WiredEvent().AddListener([&] { ++touches; });
    Frame([](engine::InputState& in) { in.PointerDown(engine::InputState::kPrimaryFinger, {10, 10}); });
    EXPECT_EQ(touches, 1);
    Frames(4);
    Frame([](engine::InputState& in) { in.PointerUp(engine::InputState::kPrimaryFinger, {10, 10}); });
    EXPECT_EQ(touches, 1);
    // On a touch screen the first finger is the primary pointer, and a second finger is not.
    Frame([](engine::InputState& in) { in.PointerDown(1, {20, 20}); });
    EXPECT_EQ(touches, 2);
    // The first finger is still down, so this one is a second finger and must not count.
    Frame([](engine::InputState& in) { in.PointerDown(2, {30, 30}); });
    EXPECT_EQ(touches, 2);
    Frame([](engine::InputState& in) {
        in.PointerUp(1, {20, 20});
        in.PointerUp(2, {30, 30});
    });
    // With both fingers lifted, a new press of the primary pointer counts again.
    Frame([](engine::InputState& in) { in.PointerDown(engine::InputState::kPrimaryFinger, {30, 30}); });
    EXPECT_EQ(touches, 3);
}

}  // namespace
}  // namespace game
