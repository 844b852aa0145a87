// A WaitUntil condition that owns memory is destroyed exactly once, whether the wait is skipped,
// met later, or dropped with a stopped routine.
//
// GCC before 13 destroys a capturing lambda written inside a co_await expression twice (the closure
// and the slot its captures were built in), whatever the awaitable does with it: see
// LambdaWrittenInsideCoAwait below, compiled only where the compiler is known to get it right.
// Elsewhere the condition is named before the co_await.
#include <memory>

#include "AsyncFixture.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"

#if defined(__clang__) || !defined(__GNUC__) || __GNUC__ >= 13
#define SIEGE_LAMBDAS_IN_CO_AWAIT_ARE_SAFE 1
#endif

namespace engine::testing {
namespace {

using ConditionLifetimeTest = AsyncTest;

enum class Form { NamedAwaitable, NamedCondition, LambdaWrittenInsideCoAwait };

const Form kForms[] = {
    Form::NamedAwaitable,
    Form::NamedCondition,
#ifdef SIEGE_LAMBDAS_IN_CO_AWAIT_ARE_SAFE
    Form::LambdaWrittenInsideCoAwait,
#endif
};

const char* NameOf(Form form) {
    switch (form) {
        case Form::NamedAwaitable:
            return "named awaitable";
        case Form::NamedCondition:
            return "named condition";
        case Form::LambdaWrittenInsideCoAwait:
            return "lambda written inside co_await";
    }
    return "?";
}

// Waits until *flag holds with a condition that owns a share of the flag and a live counter; as a
// Task or as a Routine.
template <typename Coroutine>
Coroutine AwaitFlag(Form form, std::shared_ptr<bool> flag, int& live, bool& resumed) {
    switch (form) {
        case Form::NamedAwaitable: {
            auto wait = WaitUntil([flag, counter = LiveCounter(live)] { return *flag; });
            co_await wait;
            break;
        }
        case Form::NamedCondition: {
            auto condition = [flag, counter = LiveCounter(live)] { return *flag; };
            co_await WaitUntil(condition);
            break;
        }
        case Form::LambdaWrittenInsideCoAwait:
#ifdef SIEGE_LAMBDAS_IN_CO_AWAIT_ARE_SAFE
            co_await WaitUntil([flag, counter = LiveCounter(live)] { return *flag; });
#endif
            break;
    }
    resumed = true;
}

TEST_F(ConditionLifetimeTest, ATaskDestroysItsConditionOnceWhetherItWaitedOrNot) {
    for (const Form form : kForms) {
        for (const bool alreadyTrue : {true, false}) {
            SCOPED_TRACE(std::string(NameOf(form)) + (alreadyTrue ? ", holds at once" : ", met later"));
            int live = 0;
            bool resumed = false;
            auto flag = std::make_shared<bool>(alreadyTrue);
            {
                Task<> task = AwaitFlag<Task<>>(form, flag, live, resumed);
                EXPECT_EQ(task.IsCompleted(), alreadyTrue);
                *flag = true;
                async::RunMainThreadWork();
                EXPECT_TRUE(task.IsCompleted());
                EXPECT_TRUE(resumed);
            }
            async::RunMainThreadWork();
            EXPECT_EQ(live, 0);
            EXPECT_EQ(flag.use_count(), 1);
        }
    }
}

TEST_F(ConditionLifetimeTest, AStoppedRoutineReleasesItsConditionOnce) {
    for (const Form form : kForms) {
        for (const bool stopWhileWaiting : {false, true}) {
            SCOPED_TRACE(std::string(NameOf(form)) +
                         (stopWhileWaiting ? ", stopped while waiting" : ", met"));
            int live = 0;
            bool resumed = false;
            auto flag = std::make_shared<bool>(false);
            {
                RoutineRunner runner;
                runner.Start(AwaitFlag<Routine>(form, flag, live, resumed));
                async::RunMainThreadWork();
                EXPECT_GT(live, 0) << "the condition is alive while the routine waits";
                if (!stopWhileWaiting) {
                    *flag = true;
                    for (int pass = 0; pass < 3; ++pass) async::RunMainThreadWork();
                }
            }
            async::RunMainThreadWork();  // the scheduler drops the wait of a stopped routine
            EXPECT_EQ(resumed, !stopWhileWaiting);
            EXPECT_EQ(live, 0);
            EXPECT_EQ(flag.use_count(), 1);
        }
    }
}

}  // namespace
}  // namespace engine::testing
