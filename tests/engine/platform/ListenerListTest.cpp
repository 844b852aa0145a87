// The listener list's rule for changes during a raise, its connections and the liveness token.
#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/ListenerList.h"
#include "engine/platform/Liveness.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Three listeners a, b, c; during the first raise one of them removes one of them.
struct RemovalCase {
    const char* name;
    int remover;
    int removed;
    // The names expected in the journal after the first raise, in calling order.
    std::vector<std::string> firstRaise;
};

void PrintTo(const RemovalCase& removal, std::ostream* out) { *out << removal.name; }

class ListenerRemovalDuringRaise : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(ListenerRemovalDuringRaise, TheRemovedListenerIsNotCalledAgainAndTheOthersStillAre) {
    const RemovalCase& param = GetParam();
    const std::vector<std::string> names{"a", "b", "c"};
    ListenerList<int> list;
    std::vector<std::string> journal;
    // Sized before the listeners are added, because they capture it by reference and look up the
    // id to remove only when they run.
    std::vector<ListenerList<int>::Id> ids(3);
    for (int i = 0; i < 3; ++i) {
        ids[static_cast<std::size_t>(i)] = list.Add([&, i](int round) {
            journal.push_back(names[static_cast<std::size_t>(i)]);
            // The removal happens in round 1 only. In round 2 the id is already gone, so Remove
            // would no longer return true.
            if (round == 1 && i == param.remover) {
                EXPECT_TRUE(list.Remove(ids[static_cast<std::size_t>(param.removed)]));
            }
        });
    }
    list.Raise(1);
    EXPECT_THAT(journal, ElementsAreArray(param.firstRaise));
    journal.clear();
    list.Raise(2);
    // The second raise must reach the two remaining listeners in their old order: with "b" removed
    // that is a, c.
    std::vector<std::string> second;
    for (int i = 0; i < 3; ++i) {
        if (i != param.removed) second.push_back(names[static_cast<std::size_t>(i)]);
    }
    EXPECT_THAT(journal, ElementsAreArray(second));
    EXPECT_EQ(list.Count(), 2u);
}

// The remover and removed numbers are indexes into a, b, c. A listener that has already run stays
// in the first journal, so removing "a" from "c" still gives a, b, c. One that has not run yet is
// skipped: "a" removing "c" gives a, b, and "a" removing "b" gives a, c, which shows that the
// raise does not lose its place.
INSTANTIATE_TEST_SUITE_P(Rule, ListenerRemovalDuringRaise,
                         ::testing::Values(RemovalCase{"Itself", 1, 1, {"a", "b", "c"}},
                                           RemovalCase{"ALaterOne", 0, 2, {"a", "b"}},
                                           RemovalCase{"AnEarlierOne", 2, 0, {"a", "b", "c"}},
                                           RemovalCase{"TheNextOne", 0, 1, {"a", "c"}}),
                         [](const ::testing::TestParamInfo<RemovalCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(ListenerListTest, ListenersAddedDuringARaiseFirstHearTheNextOne) {
    ListenerList<> list;
    std::vector<std::string> journal;
    std::optional<Connection> late;
    list.Add([&] {
        journal.push_back("first");
        // Connected once only. Assigning a new connection on each raise would drop the earlier
        // late listener and add another.
        if (!late) late = list.Connect([&] { journal.push_back("late"); });
    });
    list.Add([&] { journal.push_back("second"); });
    EXPECT_TRUE(list.Raise());
    EXPECT_THAT(journal, ElementsAre("first", "second"));
    journal.clear();
    list.Raise();
    EXPECT_THAT(journal, ElementsAre("first", "second", "late"));
}

TEST(ListenerListTest, ARaiseInsideARaiseRunsNestedUnderTheSameRule) {
    ListenerList<int> list;
    std::vector<std::string> journal;
    // Declared ahead of the listeners because "b" captures it by reference, before the id of "c"
    // is known.
    ListenerList<int>::Id last = 0;
    list.Add([&](int depth) {
        journal.push_back("a" + std::to_string(depth));
        if (depth == 0) {
            list.Raise(1);
            // Removed by the inner raise's b: the outer raise must not reach it either.
        }
    });
    list.Add([&](int depth) {
        journal.push_back("b" + std::to_string(depth));
        if (depth == 1) list.Remove(last);
    });
    last = list.Add([&](int depth) { journal.push_back("c" + std::to_string(depth)); });
    list.Raise(0);
    // The outer raise calls a0, which starts the inner raise: a1, then b1, which removes "c"
    // before it is reached. Back in the outer raise b0 runs, and "c" is gone there too.
    EXPECT_THAT(journal, ElementsAre("a0", "a1", "b1", "b0"));
    EXPECT_EQ(list.Count(), 2u);
}

TEST(ListenerListTest, DestroyingTheListDuringARaiseEndsItAndLeavesItsConnectionsHarmless) {
    auto list = std::make_unique<ListenerList<>>();
    std::vector<std::string> journal;
    Connection first = list->Connect([&] {
        journal.push_back("first");
        // Destroys the list while one of its own listeners is running. The listener's captures
        // must stay alive until it returns, since the next line still uses the journal.
        list.reset();
        journal.push_back("first still running");
    });
    Connection second = list->Connect([&] { journal.push_back("second"); });
    list->Raise();
    EXPECT_THAT(journal, ElementsAre("first", "first still running"));
    EXPECT_FALSE(first.Connected());
    // Both connections now outlive their list, so Reset must cope with having nothing to remove
    // from.
    first.Reset();
    second.Reset();
}

TEST(ListenerListTest, AThrowingListenerEndsTheRaiseAndTheListStaysUsable) {
    ListenerList<> list;
    int calls = 0;
    ListenerList<>::Id doomed = 0;
    doomed = list.Add([&] {
        // Removing itself before throwing checks that the removal still takes effect when the
        // raise ends by exception.
        list.Remove(doomed);
        throw std::runtime_error("listener broke");
    });
    list.Add([&] { ++calls; });
    EXPECT_THROW(list.Raise(), std::runtime_error);
    // The exception left the raise before the second listener had its turn.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list.Count(), 1u);
    // A normal raise afterwards shows that the list did not stay stuck in the middle of the failed
    // one.
    list.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(ListenerListTest, ConnectionsRemoveTheirListenerWhenResetDestroyedOrAssignedOver) {
    ListenerList<> list;
    int a = 0;
    int b = 0;
    {
        Connection connection = list.Connect([&] { ++a; });
        Connection moved = std::move(connection);
        EXPECT_FALSE(connection.Connected());  // NOLINT(bugprone-use-after-move): moved-from is empty
        EXPECT_TRUE(moved.Connected());
        list.Raise();
        // Assigning over a live connection removes its listener first, so the next raise counts
        // only in b. That is why a and b both end at 1.
        moved = list.Connect([&] { ++b; });  // the first listener leaves here
        list.Raise();
    }
    EXPECT_FALSE(list.Raise()) << "nobody listens once both connections are gone";
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(ListenerListTest, KeysFindTheListenerTheyWereAddedWith) {
    struct Target {
        void On() {}
        void Other() {}
    } target;
    ListenerList<> list;
    const HandlerKey on = HandlerKey::Of(&target, &Target::On);
    // The key is made from the object and the member function, while the callback is a separate
    // argument. The empty lambda therefore plays no part in finding the listener.
    list.Add(on, [] {});
    EXPECT_TRUE(list.Contains(on));
    EXPECT_FALSE(list.Contains(HandlerKey::Of(&target, &Target::Other)));
    // The same object with another member function is a different key, so nothing is removed.
    EXPECT_FALSE(list.Remove(HandlerKey::Of(&target, &Target::Other)));
    EXPECT_TRUE(list.Remove(on));
    EXPECT_FALSE(list.Contains(on));
}

TEST(LivenessTest, WatchesSeeTheirOwnerUntilItGoesAndNeverItsCopies) {
    struct Owner {
        int value = 7;
        Liveness liveness;
    };
    std::optional<Owner> owner(std::in_place);
    const LiveRef<Owner> watch = owner->liveness.Watch(&*owner);
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->value, 7);

    // Copied while the owner is alive, and the copy's watch is taken from its own liveness. Ending
    // the original must then clear only the first watch.
    Owner copy = *owner;
    const LiveRef<Owner> copyWatch = copy.liveness.Watch(&copy);
    owner.reset();
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(copyWatch.Get(), &copy) << "a copy has a life of its own";

    // End cuts off existing watches although the object itself still exists.
    copy.liveness.End();
    EXPECT_FALSE(copyWatch);
    EXPECT_TRUE(copy.liveness.Watch(&copy)) << "watches taken after End see the new life";
    // A default-made reference watches nothing and tests false.
    EXPECT_FALSE(LiveRef<Owner>());
}

}  // namespace
}  // namespace engine
