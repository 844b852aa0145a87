#pragma once
// The shared state behind Task<T>: status, result or failure, and the continuations waiting for it.
// Finished at most once, from any thread; continuations run on the finishing thread, outside the lock.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"

namespace engine::async::detail {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus Status() const noexcept { return m_status.load(std::memory_order_acquire); }
    bool IsDone() const noexcept { return Status() != TaskStatus::Pending; }

    // Registers a continuation under `key` (used to remove it again). Returns false, registering
    // nothing, when the task is already done: the caller runs it itself.
    bool AddContinuation(std::function<void()> continuation, const void* key = nullptr);
    void RemoveContinuation(const void* key);

    bool TrySetException(std::vector<std::exception_ptr> exceptions);
    bool TrySetCanceled();
    // Nothing can finish this task any more: drops what waits on it without running it.
    void Abandon() noexcept;

    // Failures, in the order given; empty unless faulted.
    const std::vector<std::exception_ptr>& Exceptions() const noexcept { return m_exceptions; }
    // Throws the first failure of a faulted task, TaskCanceledException for a canceled one, and
    // std::logic_error for one that has not finished.
    void ThrowIfNotSucceeded() const;

protected:
    // Finishes with `status` after `store` ran under the lock; false when already finished.
    template <typename Store>
    bool TryFinish(TaskStatus status, Store&& store) {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(m_mutex);
            if (Status() != TaskStatus::Pending) return false;
            store();
            m_status.store(status, std::memory_order_release);
            continuations.swap(m_continuations);
        }
        RunContinuations(continuations);
        return true;
    }

private:
    struct Continuation {
        std::function<void()> run;
        const void* key;
    };
    static void RunContinuations(std::vector<Continuation>& continuations) noexcept;

    mutable std::mutex m_mutex;
    std::atomic<TaskStatus> m_status{TaskStatus::Pending};
    std::vector<Continuation> m_continuations;
    std::vector<std::exception_ptr> m_exceptions;
};

template <typename T>
class TaskState final : public TaskStateBase {
public:
    bool TrySetResult(T value) {
        return TryFinish(TaskStatus::Succeeded, [&] { m_value.emplace(std::move(value)); });
    }
    // Only after ThrowIfNotSucceeded() passed: the value never changes once set.
    const T& Value() const { return *m_value; }

private:
    std::optional<T> m_value;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetResult() {
        return TryFinish(TaskStatus::Succeeded, [] {});
    }
};

}  // namespace engine::async::detail
