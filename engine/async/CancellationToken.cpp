/*
 * Implements cancellation as one mutex-guarded state that sources and tokens share and
 * registrations refer to weakly. Registering adds a callback under an id, and disposing the
 * registration removes it by that id. Cancelling sets a flag that is never cleared, takes the
 * whole list and runs it. Callbacks are run and destroyed outside the lock, so they may use the
 * same state again.
 */
#include "engine/async/CancellationToken.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace async::detail {

struct CancellationState {
    std::mutex mutex;
    bool canceled = false;
    // Starts at 1 because id 0 marks a registration that holds nothing.
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};

}  // namespace async::detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Without this the old callback would stay registered with no handle left to remove it.
        Dispose();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

// Does not wait for Cancel: once the list has been swapped out, the search finds nothing and the
// callback may still run.
void CancellationRegistration::Dispose() noexcept {
    auto state = m_state.lock();
    m_state.reset();
    if (!state || m_id == 0) return;
    std::function<void()> removed;  // destroyed outside the lock
    std::lock_guard lock(state->mutex);
    for (auto it = state->callbacks.begin(); it != state->callbacks.end(); ++it) {
        if (it->first == m_id) {
            removed = std::move(it->second);
            state->callbacks.erase(it);
            break;
        }
    }
    m_id = 0;
}

bool CancellationToken::IsCancellationRequested() const {
    if (!m_state) return false;
    std::lock_guard lock(m_state->mutex);
    return m_state->canceled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!m_state) return {};
    {
        std::lock_guard lock(m_state->mutex);
        // Tested under the lock Cancel takes to set the flag, so a callback is either in the list
        // Cancel swaps out or run below, never both.
        if (!m_state->canceled) {
            const std::uint64_t id = m_state->nextId++;
            m_state->callbacks.emplace_back(id, std::move(callback));
            return CancellationRegistration(m_state, id);
        }
    }
    callback();
    return {};
}

CancellationTokenSource::CancellationTokenSource()
    : m_state(std::make_shared<async::detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->canceled) return;
        m_state->canceled = true;
        callbacks.swap(m_state->callbacks);
    }
    // Every callback runs even when one throws; the first failure is rethrown afterwards.
    std::exception_ptr firstFailure;
    for (auto& entry : callbacks) {
        try {
            entry.second();
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    // If the first and third of three callbacks throw, the caller gets the first exception and the
    // third is dropped.
    if (firstFailure) std::rethrow_exception(firstFailure);
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return CancellationToken(m_state).IsCancellationRequested();
}

}  // namespace engine
