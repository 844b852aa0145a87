// Wired events: handler order, removal by the same handler, and changes during an invoke.
#include <gmock/gmock.h>

#include "engine/core/WiredEvent.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Logs to a journal shared between listeners, so the order across objects can be checked.
struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnClick(int count) { journal->push_back(name + ":" + std::to_string(count)); }
};

TEST(WiredEventTest, HandlersRunInOrderAndTheSamePairRemovesThem) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    Listener b{&journal, "b"};
    WiredEvent<int> clicked;
    clicked.AddListener(&a, &Listener::OnClick);
    // A lambda has no object and method pair to be found by, so the returned id is the only handle
    // for removing it.
    auto lambdaId =
        clicked.AddListener([&](int count) { journal.push_back("lambda:" + std::to_string(count)); });
    clicked.AddListener(&b, &Listener::OnClick);
    clicked.Invoke(1);
    EXPECT_TRUE(clicked.RemoveListener(&a, &Listener::OnClick));
    // The first call already removed the pair, so a repeated removal reports false and changes
    // nothing.
    EXPECT_FALSE(clicked.RemoveListener(&a, &Listener::OnClick));
    EXPECT_TRUE(clicked.RemoveListener(lambdaId));
    clicked.Invoke(2);
    EXPECT_THAT(journal, ElementsAre("a:1", "lambda:1", "b:1", "b:2"));
    clicked.RemoveAll();
    EXPECT_EQ(clicked.ListenerCount(), 0u);
}

TEST(WiredEventTest, ChangesDuringAnInvokeApplyFromTheNextHandlerOn) {
    std::vector<std::string> journal;
    WiredEvent<> event;
    // Declared before the first handler because that handler captures it by reference. It gets its
    // real value below, before anything is invoked.
    WiredEvent<>::ListenerId second = 0;
    event.AddListener([&] {
        journal.push_back("first");
        event.RemoveListener(second);
        event.AddListener([&] { journal.push_back("added"); });
    });
    second = event.AddListener([&] { journal.push_back("second"); });
    // The first invoke logs "first" only: "second" is removed before its turn, and the handler
    // just added waits. The second invoke logs "first" and that one "added", while another
    // addition waits again. Removing the stale id a second time is harmless.
    event.Invoke();
    event.Invoke();
    EXPECT_THAT(journal, ElementsAre("first", "first", "added"));
}

}  // namespace
}  // namespace engine
