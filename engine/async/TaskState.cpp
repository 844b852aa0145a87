/*
 * Moves a task once from pending to a final status and deals with the callbacks waiting on it.
 * Registering and finishing take the same mutex, so a callback is either in the list when the
 * status changes, and is then run, or is refused with false. Callbacks taken from the list are run
 * or destroyed after the lock is released, because they may call back into this state.
 */
#include "engine/async/detail/TaskState.h"

#include <stdexcept>

#include "engine/platform/Log.h"

namespace engine::async::detail {

bool TaskStateBase::AddContinuation(std::function<void()> continuation, const void* key) {
    std::lock_guard lock(m_mutex);
    if (Status() != TaskStatus::Pending) return false;
    m_continuations.push_back({std::move(continuation), key});
    return true;
}

void TaskStateBase::RemoveContinuation(const void* key) {
    // Must stay declared before the lock: locals die in reverse order, so the mutex is released
    // first.
    std::function<void()> removed;  // destroyed outside the lock
    std::lock_guard lock(m_mutex);
    for (auto it = m_continuations.begin(); it != m_continuations.end(); ++it) {
        if (it->key == key) {
            removed = std::move(it->run);
            m_continuations.erase(it);
            break;
        }
    }
}

bool TaskStateBase::TrySetException(std::vector<std::exception_ptr> exceptions) {
    return TryFinish(TaskStatus::Faulted, [&] { m_exceptions = std::move(exceptions); });
}

bool TaskStateBase::TrySetCanceled() {
    return TryFinish(TaskStatus::Canceled, [] {});
}

void TaskStateBase::Abandon() noexcept {
    std::vector<Continuation> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (Status() != TaskStatus::Pending) return;
        dropped.swap(m_continuations);
    }
    // Dropping them here, outside the lock, may destroy the coroutine frames that waited.
}

void TaskStateBase::ThrowIfNotSucceeded() const {
    switch (Status()) {
        case TaskStatus::Succeeded:
            return;
        case TaskStatus::Faulted:
            // front() needs a non-empty list, so whoever faults a task must supply at least one
            // exception; the completion sources refuse an empty vector.
            std::rethrow_exception(m_exceptions.front());
        case TaskStatus::Canceled:
            throw TaskCanceledException();
        case TaskStatus::Pending:
            break;
    }
    throw std::logic_error("The task has not finished yet.");
}

void TaskStateBase::RunContinuations(std::vector<Continuation>& continuations) noexcept {
    for (auto& continuation : continuations) {
        // Caught per callback, so one failure does not keep the rest from running or escape this
        // noexcept function.
        try {
            continuation.run();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace engine::async::detail
