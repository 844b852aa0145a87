#pragma once
// Task<T>: the result of an asynchronous operation and the coroutine type that produces one.
//
// A function returning Task<T> that uses co_await/co_return starts at once and runs synchronously up
// to its first real suspension. `co_await task` yields the result or rethrows the failure, and always
// resumes on the main thread: a completion on another thread posts the resumption to the main-thread
// queue. Coroutines suspend on the main thread (SwitchToMainThread() brings a worker there).
//
// A Task is a cheap copyable handle to shared state. A waiting coroutine whose task can never finish
// (every source of it is gone) is destroyed rather than leaked; it never resumes.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/detail/Resumer.h"
#include "engine/async/detail/TaskState.h"

namespace engine {

template <typename T = void>
class Task;

namespace async::detail {

template <typename T>
class TaskPromiseBase {
public:
    TaskPromiseBase() : m_state(std::make_shared<TaskState<T>>()) {}
    ~TaskPromiseBase() {
        if (!m_state->IsDone()) m_state->Abandon();
    }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        std::exception_ptr error = std::current_exception();
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceledException&) {
            m_state->TrySetCanceled();
        } catch (...) {
            m_state->TrySetException({error});
        }
    }

    static constexpr bool kWakerOwnsFrame = true;
    static void ResumeFromWait(std::coroutine_handle<> handle) { handle.resume(); }

protected:
    std::shared_ptr<TaskState<T>> m_state;
};

template <typename T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    void return_value(T value) { this->m_state->TrySetResult(std::move(value)); }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    void return_void() { m_state->TrySetResult(); }
};

template <typename T>
class TaskAwaiter : public ResumerLink {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : m_state(std::move(state)) {}
    ~TaskAwaiter() {
        if (auto resumer = Linked()) m_state->RemoveContinuation(resumer.get());
    }
    TaskAwaiter(const TaskAwaiter&) = default;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;

    bool await_ready() const noexcept { return m_state->IsDone(); }

    template <typename Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        auto resumer = Link(handle);
        const Resumer* key = resumer.get();
        if (m_state->AddContinuation([resumer] { ResumeOnMainThread(resumer); }, key)) return true;
        // Finished meanwhile: carry on without suspending.
        Unlink();
        return false;
    }

    T await_resume() const {
        m_state->ThrowIfNotSucceeded();
        if constexpr (!std::is_void_v<T>) return m_state->Value();
    }

private:
    std::shared_ptr<TaskState<T>> m_state;
};

}  // namespace async::detail

template <typename T>
class Task {
public:
    using promise_type = async::detail::TaskPromise<T>;
    using ValueType = T;

    // An empty handle: never completes; Result() and co_await throw std::logic_error.
    Task() = default;
    explicit Task(std::shared_ptr<async::detail::TaskState<T>> state) : m_state(std::move(state)) {}

    bool IsValid() const noexcept { return m_state != nullptr; }
    bool IsCompleted() const noexcept { return m_state && m_state->IsDone(); }
    bool IsCompletedSuccessfully() const noexcept { return Is(async::detail::TaskStatus::Succeeded); }
    bool IsFaulted() const noexcept { return Is(async::detail::TaskStatus::Faulted); }
    bool IsCanceled() const noexcept { return Is(async::detail::TaskStatus::Canceled); }

    // The result; rethrows the first failure, throws TaskCanceledException when canceled and
    // std::logic_error when the task has not finished (waiting would block the main thread).
    T Result() const {
        State().ThrowIfNotSucceeded();
        if constexpr (!std::is_void_v<T>) return m_state->Value();
    }
    // The first failure of a faulted task; nullptr otherwise (also when canceled).
    std::exception_ptr Exception() const {
        if (!IsFaulted()) return nullptr;
        return m_state->Exceptions().front();
    }
    // Every failure of a faulted task (a source may fail with several).
    std::vector<std::exception_ptr> Exceptions() const {
        return IsFaulted() ? m_state->Exceptions() : std::vector<std::exception_ptr>{};
    }

    // Runs `continuation` once the task is done, on the thread that finishes it; at once when it
    // is done already. A continuation that throws is logged.
    void ContinueWith(std::function<void(const Task<T>&)> continuation) const {
        Task self = *this;
        auto run = [self, continuation = std::move(continuation)] { continuation(self); };
        if (!State().AddContinuation(run)) run();
    }

    template <typename U = T>
    requires(!std::is_void_v<U>) static Task FromResult(std::type_identity_t<U> value) {
        auto state = std::make_shared<async::detail::TaskState<T>>();
        state->TrySetResult(std::move(value));
        return Task(std::move(state));
    }
    template <typename U = T>
    requires std::is_void_v<U>
    static Task Completed() {
        auto state = std::make_shared<async::detail::TaskState<void>>();
        state->TrySetResult();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<async::detail::TaskState<T>>();
        state->TrySetException({std::move(error)});
        return Task(std::move(state));
    }
    static Task FromCanceled() {
        auto state = std::make_shared<async::detail::TaskState<T>>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

    async::detail::TaskAwaiter<T> operator co_await() const {
        return async::detail::TaskAwaiter<T>(StatePtr());
    }

    friend bool operator==(const Task& a, const Task& b) { return a.m_state == b.m_state; }

private:
    bool Is(async::detail::TaskStatus status) const noexcept {
        return m_state && m_state->Status() == status;
    }
    const std::shared_ptr<async::detail::TaskState<T>>& StatePtr() const {
        if (!m_state) throw std::logic_error("The task is empty.");
        return m_state;
    }
    async::detail::TaskState<T>& State() const { return *StatePtr(); }

    std::shared_ptr<async::detail::TaskState<T>> m_state;
};

template <typename T>
Task<T> async::detail::TaskPromiseBase<T>::get_return_object() {
    return Task<T>(m_state);
}

}  // namespace engine
