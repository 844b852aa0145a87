/*
 * Checks how a cancel request travels from a CancellationTokenSource through its tokens to
 * registered callbacks. Source and tokens look at one shared state, and callbacks run inside the
 * Cancel call, in order of registration. A registration handle must be kept alive, since
 * destroying it removes its callback.
 */
#include <stdexcept>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/CancellationToken.h"

namespace engine::testing {
namespace {

TEST(CancellationTokenTest, SourceCancelsItsTokensOnceAndRunsRegistrations) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> calls;
    auto first = token.Register([&] { calls.push_back(1); });
    auto disposed = token.Register([&] { calls.push_back(2); });
    auto third = token.Register([&] { calls.push_back(3); });
    disposed.Dispose();
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    source.Cancel();
    // The second call does nothing: 1 and 3 still appear once, and 2 is absent because its
    // registration was disposed.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    auto late = token.Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4})) << "registered after cancellation: runs at once";
}

TEST(CancellationTokenTest, NoneIsNeverCanceledAndScopedRegistrationsUnregister) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    bool ran = false;
    auto registration = none.Register([&] { ran = true; });
    EXPECT_FALSE(ran);

    CancellationTokenSource source;
    {
        // The handle dies at the closing brace, before Cancel, and takes the callback with it.
        auto scoped = source.Token().Register([&] { ran = true; });
    }
    source.Cancel();
    EXPECT_FALSE(ran);
    EXPECT_EQ(CancellationTokenSource(source).Token(), source.Token()) << "copies share one state";
}

TEST(CancellationTokenTest, ThrowingCallbackDoesNotSkipTheOthers) {
    CancellationTokenSource source;
    int ran = 0;
    auto a = source.Token().Register([] { throw std::runtime_error("callback failed"); });
    auto b = source.Token().Register([&] { ++ran; });
    // The first callback throws, yet the second still runs and the source counts as canceled; the
    // exception then reaches the caller of Cancel.
    EXPECT_THROW(source.Cancel(), std::runtime_error);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(source.IsCancellationRequested());
}

}  // namespace
}  // namespace engine::testing
