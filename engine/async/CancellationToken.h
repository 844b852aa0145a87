#pragma once
// Cooperative cancellation: a source requests it, tokens observe it. Safe to use from any thread;
// callbacks registered on a token run on the thread that calls Cancel().
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown by code that stops because cancellation was requested; a task coroutine that ends with it
// (or with the derived TaskCanceledException) counts as canceled rather than faulted.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

class TaskCanceledException : public OperationCanceledException {
public:
    TaskCanceledException() : OperationCanceledException("A task was canceled.") {}
};

namespace async::detail {
struct CancellationState;
}

// Unregisters its callback when destroyed (or Dispose()d); a callback that already ran stays run.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }
    void Dispose() noexcept;

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<async::detail::CancellationState> state, std::uint64_t id)
        : m_state(std::move(state)), m_id(id) {}
    std::weak_ptr<async::detail::CancellationState> m_state;
    std::uint64_t m_id = 0;
};

class CancellationToken {
public:
    // A token that is never canceled.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    // False for None(): nothing can ever cancel it.
    bool CanBeCanceled() const { return m_state != nullptr; }
    // Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs the callback once on cancellation; at once (on this thread) when already canceled.
    CancellationRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) {
        return a.m_state == b.m_state;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<async::detail::CancellationState> state)
        : m_state(std::move(state)) {}
    std::shared_ptr<async::detail::CancellationState> m_state;
};

// Copies share one cancellation state.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    // Requests cancellation and runs the registered callbacks (once; later calls do nothing).
    // All callbacks run; the first one that threw has its exception rethrown afterwards.
    void Cancel();
    bool IsCancellationRequested() const;
    CancellationToken Token() const { return CancellationToken(m_state); }

private:
    std::shared_ptr<async::detail::CancellationState> m_state;
};

}  // namespace engine
