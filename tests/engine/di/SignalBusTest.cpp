// The signal bus: declaration, synchronous delivery in subscription order, nesting and unsubscribing.
#include <gmock/gmock.h>

#include "engine/di/SignalBus.h"

namespace engine::di {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct LevelStarted {};
struct SoldierDied {
    int side = 0;
};
// Left out of the fixture's declarations on purpose, so that using it fails.
struct NeverDeclared {};

using Journal = std::vector<std::string>;

// Covers both handler shapes: OnStarted takes no argument, while the other two receive the signal.
struct Watcher {
    Journal* journal;
    std::string name;
    void OnStarted() { journal->push_back(name + " started"); }
    void OnDied(const SoldierDied& signal) {
        journal->push_back(name + " died " + std::to_string(signal.side));
    }
    void OnDiedAgain(const SoldierDied&) { journal->push_back(name + " died again"); }
};

// GoogleTest builds a new fixture for each test, so subscriptions and journal entries do not leak
// from one test to the next.
class SignalBusTest : public ::testing::Test {
protected:
    SignalBusTest() {
        bus.DeclareSignal<LevelStarted>();
        bus.DeclareSignal<SoldierDied>();
    }
    SignalBus bus;
    Journal journal;
};

// The two signals are subscribed in opposite orders, world before troop and troop before world.
// This shows that order is kept per signal type and not per object.
TEST_F(SignalBusTest, DeliversToEverySubscriberInSubscriptionOrderBeforeFireReturns) {
    Watcher world{&journal, "world"};
    Watcher troop{&journal, "troop"};
    bus.Subscribe<LevelStarted>(&world, &Watcher::OnStarted);
    bus.Subscribe<SoldierDied>(&troop, &Watcher::OnDied);
    bus.Subscribe<LevelStarted>(&troop, &Watcher::OnStarted);
    bus.Subscribe<SoldierDied>(&world, &Watcher::OnDied);

    bus.Fire<LevelStarted>();
    bus.Fire(SoldierDied{1});
    EXPECT_THAT(journal, ElementsAre("world started", "troop started", "troop died 1", "world died 1"));
    EXPECT_EQ(bus.SubscriberCount<SoldierDied>(), 2u);
}

TEST_F(SignalBusTest, HandlersMayFireFurtherSignalsWhichAreDeliveredNested) {
    struct Referee {
        SignalBus* bus;
        Journal* journal;
        void OnDied(const SoldierDied& signal) {
            journal->push_back("referee saw death " + std::to_string(signal.side));
            // The condition ends the recursion: the nested signal has side 2 and fires nothing
            // more.
            if (signal.side == 1) bus->Fire(SoldierDied{2});
            journal->push_back("referee done " + std::to_string(signal.side));
        }
    };
    Referee referee{&bus, &journal};
    Watcher late{&journal, "late"};
    bus.Subscribe<SoldierDied>(&referee, &Referee::OnDied);
    bus.Subscribe<SoldierDied>(&late, &Watcher::OnDied);
    bus.Fire(SoldierDied{1});
    // The inner Fire runs through all subscribers before the outer one goes on. "late" therefore
    // hears of death 2 before death 1, and handlers must not rely on seeing signals in the order
    // they were fired.
    EXPECT_THAT(journal, ElementsAre("referee saw death 1", "referee saw death 2", "referee done 2",
                                     "late died 2", "referee done 1", "late died 1"));
}

// A subscription is identified by object and method together. Removing a's OnDied leaves a's other
// handler and b's OnDied in place.
TEST_F(SignalBusTest, TheSameHandlerUnsubscribesAndOnlyThatOne) {
    Watcher a{&journal, "a"};
    Watcher b{&journal, "b"};
    bus.Subscribe<SoldierDied>(&a, &Watcher::OnDied);
    bus.Subscribe<SoldierDied>(&a, &Watcher::OnDiedAgain);
    bus.Subscribe<SoldierDied>(&b, &Watcher::OnDied);
    bus.Unsubscribe<SoldierDied>(&a, &Watcher::OnDied);
    bus.Unsubscribe<SoldierDied>(&a, &Watcher::OnDied);  // a second time does nothing
    bus.Fire(SoldierDied{0});
    EXPECT_THAT(journal, ElementsAre("a died again", "b died 0"));

    struct Veteran : Watcher {};  // a derived object with its base's handler
    // The extra braces initialise the Watcher base of the aggregate.
    Veteran veteran{{&journal, "veteran"}};
    bus.Subscribe<SoldierDied>(&veteran, &Watcher::OnDied);
    // Subscribed through a Veteran pointer and removed through a Watcher pointer. Both must lead
    // to the same key, or "veteran died 3" would show up in the journal below.
    bus.Unsubscribe<SoldierDied>(static_cast<Watcher*>(&veteran), &Watcher::OnDied);
    journal.clear();
    bus.Fire(SoldierDied{3});
    EXPECT_THAT(journal, ElementsAre("a died again", "b died 3"));
    // b has been subscribed since the start of the test, so this is a duplicate. It is refused
    // instead of delivering each signal to b twice.
    EXPECT_THROW(bus.Subscribe<SoldierDied>(&b, &Watcher::OnDied), std::logic_error)
        << "subscribing the same handler twice";
}

// In the first Fire the meddler runs first: the victim is removed before its turn, the newcomer
// has to wait, and the journal stays empty. In the second Fire only the newcomer is left.
TEST_F(SignalBusTest, ChangesDuringADeliveryTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    struct Meddler {
        SignalBus* bus;
        Watcher* victim;
        Watcher* newcomer;
        void OnStarted() {
            bus->Unsubscribe<LevelStarted>(victim, &Watcher::OnStarted);
            bus->Subscribe<LevelStarted>(newcomer, &Watcher::OnStarted);
            // The handler removes itself while it is still running, so the bus has to cope with
            // losing the entry it is just calling.
            bus->Unsubscribe<LevelStarted>(this, &Meddler::OnStarted);
        }
    };
    Watcher victim{&journal, "victim"};
    Watcher newcomer{&journal, "newcomer"};
    Meddler meddler{&bus, &victim, &newcomer};
    bus.Subscribe<LevelStarted>(&meddler, &Meddler::OnStarted);
    bus.Subscribe<LevelStarted>(&victim, &Watcher::OnStarted);
    bus.Fire<LevelStarted>();
    EXPECT_TRUE(journal.empty());
    bus.Fire<LevelStarted>();
    EXPECT_THAT(journal, ElementsAre("newcomer started"));
}

TEST_F(SignalBusTest, UndeclaredSignalsAreAClearError) {
    Watcher a{&journal, "a"};
    try {
        bus.Fire<NeverDeclared>();
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& error) {
        // The message has to name the signal and point to the missing declaration call, so the
        // caller can fix it from the text alone.
        EXPECT_THAT(error.what(), HasSubstr("NeverDeclared"));
        EXPECT_THAT(error.what(), HasSubstr("DeclareSignal<"));
    }
    struct Handler {
        void On(const NeverDeclared&) {}
    } handler;
    EXPECT_THROW(bus.Subscribe<NeverDeclared>(&handler, &Handler::On), std::logic_error);
    // The fixture's bus has declared LevelStarted, which must not carry over to another bus.
    SignalBus fresh;
    EXPECT_FALSE(fresh.IsDeclared<LevelStarted>()) << "each bus is declared afresh";
}

TEST_F(SignalBusTest, ConnectionsUnsubscribeWhenTheyGoOutOfScope) {
    int calls = 0;
    {
        // The connection owns the subscription. Leaving the block ends it, so the second Fire is
        // not counted.
        SignalConnection connection = bus.Connect<SoldierDied>([&](const SoldierDied&) { ++calls; });
        bus.Fire(SoldierDied{});
        EXPECT_TRUE(connection.Connected());
    }
    bus.Fire(SoldierDied{});
    EXPECT_EQ(calls, 1);

    auto outlives = std::make_unique<SignalBus>();
    outlives->DeclareSignal<LevelStarted>();
    // This connection outlives its bus, so it must be able to notice that the bus is gone instead
    // of reaching into it when it is reset or destroyed.
    SignalConnection dangling = outlives->Connect<LevelStarted>([](const LevelStarted&) {});
    outlives.reset();
    EXPECT_FALSE(dangling.Connected());
    dangling.Reset();  // the bus is gone: nothing to do, and no crash
}

TEST_F(SignalBusTest, AFailingHandlerStopsTheDeliveryAndLeavesTheBusUsable) {
    int calls = 0;
    // Both connections are kept in variables, because a discarded one would unsubscribe at once.
    auto failing =
        bus.Connect<LevelStarted>([](const LevelStarted&) { throw std::runtime_error("handler broke"); });
    auto counting = bus.Connect<LevelStarted>([&](const LevelStarted&) { ++calls; });
    // The failing handler was subscribed first, so the counting one is not reached. The final
    // count of 1 comes from the second Fire alone.
    EXPECT_THROW(bus.Fire<LevelStarted>(), std::runtime_error);
    failing.Reset();
    bus.Fire<LevelStarted>();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::di
