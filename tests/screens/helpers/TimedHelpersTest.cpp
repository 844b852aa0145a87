/*
 * Checks two helpers that act after a delay: one fires an event a set time after it was enabled,
 * the other destroys listed objects and behaviours a set time after it was asked to. The tests
 * step virtual time to just before and just after the expected moment. In between they disable,
 * deactivate, destroy or ask again, to see which of these ends, restarts or leaves the wait.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "screens/helpers/EventAfterTime.h"
#include "screens/helpers/ObjComponentDestroyer.h"
#include "tests/screens/helpers/HelperScene.h"

namespace game {
namespace {

class EventAfterTimeTest : public testing::HelperScene {
protected:
    // The listener is added once the behaviour already exists. That is early enough even for a
    // delay of 0, because the event fires in a frame and not on creation.
    EventAfterTime& Timer(float seconds) {
        auto& timer = scene.CreateObject("Timer").AddBehaviour<EventAfterTime>(seconds);
        timer.Event().AddListener([this] { ++fired; });
        return timer;
    }
    int fired = 0;
};

TEST_F(EventAfterTimeTest, FiresOnceTheTimeAfterItWasEnabled) {
    Timer(1.0f);
    RunUntil(0.9);
    EXPECT_EQ(fired, 0);
    RunUntil(1.1);
    EXPECT_EQ(fired, 1);
    RunUntil(3.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(EventAfterTimeTest, ZeroTimeFiresInTheFirstFrame) {
    Timer(0.0f);
    Frame();
    EXPECT_EQ(fired, 1);
}

TEST_F(EventAfterTimeTest, EnablingAgainRestartsTheDelay) {
    auto& timer = Timer(1.0f);
    RunUntil(0.5);
    // The new wait runs from 0.5 s, so the event is due at 1.5 s. The zero count at 1.4 s shows
    // that the old wait, due at 1.0 s, was dropped.
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    RunUntil(1.4);
    EXPECT_EQ(fired, 0);
    RunUntil(1.6);
    EXPECT_EQ(fired, 1);
    RunUntil(3.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(EventAfterTimeTest, DisablingAloneKeepsTheWait) {
    auto& timer = Timer(1.0f);
    RunUntil(0.5);
    timer.SetEnabled(false);
    RunUntil(1.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(EventAfterTimeTest, DeactivatingOrDestroyingTheObjectEndsTheWait) {
    auto& deactivated = Timer(1.0f);
    auto& destroyed = Timer(1.0f);
    RunUntil(0.5);
    deactivated.Owner().SetActive(false);
    scene.Destroy(destroyed.Owner());
    RunUntil(2.0);
    EXPECT_EQ(fired, 0);
    // Active again: a new enabling, a new full delay.
    deactivated.Owner().SetActive(true);
    // Activated again at 2.0 s, the timer is due at 3.0 s; the destroyed one adds nothing.
    RunUntil(2.9);
    EXPECT_EQ(fired, 0);
    RunUntil(3.1);
    EXPECT_EQ(fired, 1);
}

class ObjComponentDestroyerTest : public testing::HelperScene {
protected:
    ObjComponentDestroyerTest() {
        victim = &scene.CreateObject("Victim");
        component = &scene.CreateObject("Holder").AddBehaviour<engine::Behaviour>();
        auto* alreadyGone = &scene.CreateObject("AlreadyGone");
        destroyer = &scene.CreateObject("Destroyer")
                         .AddBehaviour<ObjComponentDestroyer>(
                             std::vector<engine::Ref<engine::Behaviour>>{component},
                             std::vector<engine::Ref<engine::SceneObject>>{alreadyGone, victim});
        // This listed object goes before any request is made, so the destroyer has to pass over an
        // empty Ref. The frame that follows moves elapsed off zero, which is why the tests count
        // from their own start.
        scene.Destroy(*alreadyGone);
        Frame();
    }
    engine::SceneObject* victim = nullptr;
    engine::Behaviour* component = nullptr;
    ObjComponentDestroyer* destroyer = nullptr;
};

TEST_F(ObjComponentDestroyerTest, DestroysTheListedItemsAfterTheDelay) {
    engine::Ref<engine::SceneObject> object = victim;
    engine::Ref<engine::Behaviour> behaviour = component;
    engine::Ref<engine::SceneObject> holder = &component->Owner();
    const double start = elapsed;
    destroyer->OnDestroyAction(2.0f);
    RunUntil(start + 1.9);
    EXPECT_TRUE(object && behaviour);
    RunUntil(start + 2.1);
    EXPECT_FALSE(object);
    EXPECT_FALSE(behaviour);
    // Only the behaviour goes, not the object it sat on.
    EXPECT_TRUE(holder);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ObjComponentDestroyerTest, LaterCallReplacesThePendingDelay) {
    engine::Ref<engine::SceneObject> object = victim;
    const double start = elapsed;
    destroyer->OnDestroyAction(2.0f);
    RunUntil(start + 1.0);
    // Asked at 1 s with a delay of 5 s, so the victim is now due at 6 s and must outlive the first
    // request's 2 s.
    destroyer->OnDestroyAction(5.0f);
    RunUntil(start + 5.9);
    EXPECT_TRUE(object);
    RunUntil(start + 6.1);
    EXPECT_FALSE(object);
}

TEST_F(ObjComponentDestroyerTest, DeactivationCancelsButDisablingDoesNot) {
    engine::Ref<engine::SceneObject> object = victim;
    const double start = elapsed;
    destroyer->OnDestroyAction(1.0f);
    destroyer->SetEnabled(false);
    destroyer->Owner().SetActive(false);
    RunUntil(start + 2.0);
    EXPECT_TRUE(object);

    destroyer->Owner().SetActive(true);
    // The component is still disabled here, yet the request is taken: made at 2 s, it is carried
    // out at 3 s.
    destroyer->OnDestroyAction(1.0f);
    RunUntil(start + 3.1);
    EXPECT_FALSE(object);
}

TEST_F(ObjComponentDestroyerTest, RequestOnAnInactiveObjectIsRefusedAndLogged) {
    engine::Ref<engine::SceneObject> object = victim;
    destroyer->Owner().SetActive(false);
    // The request is dropped, not held back: the victim is still there after 1 s, twice the delay.
    destroyer->OnDestroyAction(0.5f);
    RunUntil(elapsed + 1.0);
    EXPECT_TRUE(object);
    EXPECT_TRUE(log.HasFragment("'Destroyer' is inactive"));
}

}  // namespace
}  // namespace game
