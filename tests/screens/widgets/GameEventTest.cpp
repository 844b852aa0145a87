/*
 * Checks how a game event keeps its list of listeners and calls them when raised, from the last
 * registered to the first. Listeners join the list when they are enabled and leave it when
 * disabled, deactivated or destroyed with their scene, and some tests do this in the middle of a
 * raise. Named listeners append their name to calls, so one vector shows both who was called and
 * in which order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/widgets/GameEvent.h"
#include "screens/widgets/GameEventListener.h"
#include "tests/screens/widgets/WidgetScene.h"

namespace game {
namespace {

// Like the app's event assets, the event outlives the scene whose listeners use it.
struct EventAsset {
    GameEvent event;
    std::vector<std::string> calls;
};

// The order of the bases matters: EventAsset is built first and destroyed last, so event and calls
// still exist while the scene tears its listeners down.
class GameEventTest : public EventAsset, public testing::WidgetScene {
protected:
    // A listener whose response notes its name.
    GameEventListener& Listener(const std::string& name, GameEvent* heard) {
        auto& listener = scene.CreateObject(name).AddBehaviour<GameEventListener>(heard);
        listener.Response().AddListener([this, name] { calls.push_back(name); });
        return listener;
    }
};

TEST_F(GameEventTest, RaiseCallsEnabledListenersFromTheLastRegisteredToTheFirst) {
    event.Raise();  // no listeners: nothing happens
    Listener("A", &event);
    Listener("B", &event);
    auto& disabled = Listener("C", &event);
    // D drops out because its object is inactive and C because it is disabled itself, which leaves
    // B and A.
    Listener("D", &event).Owner().SetActive(false);
    disabled.SetEnabled(false);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
}

TEST_F(GameEventTest, ListenerRegisteredTwiceIsCalledTwiceAndUnregisterRemovesOneEntry) {
    auto& twice = Listener("Twice", &event);
    // Being enabled has already registered the listener once, so this adds a second entry.
    event.RegisterListener(&twice);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Twice", "Twice"}));

    calls.clear();
    event.UnregisterListener(&twice);
    event.UnregisterListener(nullptr);  // absent: nothing happens
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Twice"}));
}

TEST_F(GameEventTest, ListenerThatUnregistersItselfDoesNotMakeTheWalkSkipAnother) {
    Listener("First", &event);
    auto& leaving = Listener("Leaving", &event);
    // Added after the response that notes the name, this one shortens the list while the walk is
    // in the middle of it. First was registered earlier and must still get its turn.
    leaving.Response().AddListener([&leaving] { leaving.SetEnabled(false); });
    Listener("Last", &event);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Last", "Leaving", "First"}));
    EXPECT_EQ(event.Listeners().size(), 2u);
}

TEST_F(GameEventTest, ResponseThatRemovesSeveralListenersEndsTheWalkSafely) {
    auto& a = Listener("A", &event);
    auto& b = Listener("B", &event);
    auto& c = Listener("C", &event);
    // C was registered last and is called first. Its response empties the list, so the walk has to
    // end although A and B were still to come.
    c.Response().AddListener([&] {
        a.SetEnabled(false);
        b.SetEnabled(false);
        c.SetEnabled(false);
    });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"C"}));
    EXPECT_TRUE(event.Listeners().empty());
}

TEST_F(GameEventTest, ListenerWithoutResponseOrEventIsHarmless) {
    scene.CreateObject("Silent").AddBehaviour<GameEventListener>(&event);
    Listener("Heard", &event);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Heard"}));

    scene.CreateObject("Unwired").AddBehaviour<GameEventListener>(nullptr);
    EXPECT_TRUE(log.HasFragment("has no event"));
}

TEST_F(GameEventTest, EventOutlivesItsSceneAndServesTheNext) {
    {
        engine::Scene first;
        first.CreateObject("Old").AddBehaviour<GameEventListener>(&event);
        EXPECT_EQ(event.Listeners().size(), 1u);
    }
    // The scene's end at the close of the block took its listener out of the list.
    EXPECT_TRUE(event.Listeners().empty());
    Listener("New", &event);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"New"}));
}

TEST_F(GameEventTest, EventThatGoesBeforeItsListenersLeavesThemSafe) {
    auto shortLived = std::make_unique<GameEvent>();
    auto& stays = Listener("Stays", shortLived.get());
    auto& toggled = Listener("Toggled", shortLived.get());
    shortLived.reset();
    EXPECT_EQ(stays.Event(), nullptr);
    EXPECT_EQ(toggled.Event(), nullptr);
    // Neither disabling now nor the scene's teardown later may reach the freed event.
    toggled.SetEnabled(false);
    // Enabling again finds no event to join and leaves a log entry instead.
    toggled.SetEnabled(true);
    EXPECT_TRUE(log.HasFragment("has no event"));
}

}  // namespace
}  // namespace game
