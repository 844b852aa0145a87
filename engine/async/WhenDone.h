#pragma once
// The callback form of an awaitable, for a host that uses no coroutines: `onDone` gets the finished
// task (its Result(), or its failure) on the main thread, once. A task that can never finish calls
// nothing.
#include <functional>
#include <utility>

#include "engine/async/Task.h"

namespace engine {

namespace async::detail {
template <typename T>
Task<> CallWhenDone(Task<T> task, std::function<void(const Task<T>&)> onDone) {
    try {
        co_await task;
    } catch (...) {
        // The failure stays in the task for onDone to read.
    }
    if (onDone) onDone(task);
}
}  // namespace async::detail

template <typename T>
void WhenDone(Task<T> task, std::function<void(const Task<T>&)> onDone) {
    async::detail::CallWhenDone(std::move(task), std::move(onDone));
}

}  // namespace engine
