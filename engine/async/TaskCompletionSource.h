#pragma once
// Completion sources: tasks finished by hand, from any thread. Copies share one task.
// The Try forms return false when the task is already finished; the others throw std::logic_error.
// When the last copy of a source goes away unfinished, the task can never finish: coroutines
// waiting on it are destroyed without resuming and its continuations are dropped.
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace engine {

namespace async::detail {

// Owns the producing side of a task state: abandons the state when the last copy is destroyed.
template <typename T>
class CompletionSourceCore {
public:
    CompletionSourceCore() : m_state(std::make_shared<TaskState<T>>()), m_producer(MakeProducer(m_state)) {}

    engine::Task<T> GetTask() const { return engine::Task<T>(m_state); }

    bool TrySetException(std::exception_ptr error) { return m_state->TrySetException({std::move(error)}); }
    bool TrySetException(std::vector<std::exception_ptr> errors) {
        if (errors.empty()) throw std::invalid_argument("At least one exception is needed to fault a task.");
        return m_state->TrySetException(std::move(errors));
    }
    // The token does not change the outcome; it says which cancellation finished the task.
    bool TrySetCanceled() { return m_state->TrySetCanceled(); }
    bool TrySetCanceled(const CancellationToken& /*token*/) { return m_state->TrySetCanceled(); }

    void SetException(std::exception_ptr error) { Require(TrySetException(std::move(error))); }
    void SetException(std::vector<std::exception_ptr> errors) { Require(TrySetException(std::move(errors))); }
    void SetCanceled() { Require(TrySetCanceled()); }

protected:
    static void Require(bool finished) {
        if (!finished) throw std::logic_error("The task has already finished.");
    }
    std::shared_ptr<TaskState<T>> m_state;

private:
    static std::shared_ptr<void> MakeProducer(const std::shared_ptr<TaskState<T>>& state) {
        return std::shared_ptr<void>(state.get(), [state](void*) {
            if (!state->IsDone()) state->Abandon();
        });
    }
    std::shared_ptr<void> m_producer;
};

}  // namespace async::detail

// A task without a result.
class TaskCompletionSource : public async::detail::CompletionSourceCore<void> {
public:
    engine::Task<void> task() const { return GetTask(); }
    engine::Task<void> Task() const { return GetTask(); }

    bool TrySetCompleted() { return m_state->TrySetResult(); }
    void SetCompleted() { Require(TrySetCompleted()); }
};

template <typename T>
class TaskCompletionSourceOf : public async::detail::CompletionSourceCore<T> {
public:
    engine::Task<T> task() const { return this->GetTask(); }
    engine::Task<T> Task() const { return this->GetTask(); }

    bool TrySetResult(T value) { return this->m_state->TrySetResult(std::move(value)); }
    void SetResult(T value) { this->Require(TrySetResult(std::move(value))); }
};

}  // namespace engine
