#pragma once
// ListenerList<Args...>: the one listener list of the engine and the modules. The app's
// notifications (Notification), wired events, the signal bus's channels and the trackers' shared
// notifications are all built on it, so they all follow this rule for a list changed while it is
// raised:
//
// - Listeners are called in the order they were added.
// - A listener added during a raise is not called by that raise; it first hears the next one.
// - A listener removed during a raise is not called afterwards, not even later in that raise: this
//   holds whether it removes itself, a listener after it or one before it.
// - A listener may raise the same list again: the inner raise runs at once, nested, under the same
//   rule; the outer raise then goes on with the listeners that are still in the list.
// - When the list is destroyed during a raise, that raise ends as soon as the running listener
//   returns. Connections of a destroyed list do nothing.
// - An exception thrown by a listener ends the raise and goes on to the caller; the list stays
//   usable.
//
// A listener is removed by the id Add returned, by the object-and-member key it was added with, or
// by the Connection that Connect handed out (which removes it when it goes out of scope).
//
// Threads: ListenerList is for one thread. SharedListenerList may be changed and raised from any
// thread: every change is atomic, and a raise calls the listeners on the raising thread without
// holding a lock, so a listener that another thread removes may still finish a call it had begun.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/platform/Connection.h"
#include "engine/platform/HandlerKey.h"

namespace engine {

// The lock of a list used on one thread only.
struct NoLock {
    void lock() {}
    void unlock() {}
};

template <typename Mutex, typename... Args>
class BasicListenerList {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    BasicListenerList() = default;
    // Neither copied nor moved: connections handed out keep pointing at this list.
    BasicListenerList(const BasicListenerList&) = delete;
    BasicListenerList& operator=(const BasicListenerList&) = delete;
    ~BasicListenerList() { m_state->Close(); }

    // The listener stays until it is removed by its id.
    Id Add(Listener listener) { return m_state->Insert(std::nullopt, std::move(listener)); }
    // The listener stays until it is removed by its id or by the same key.
    Id Add(const HandlerKey& key, Listener listener) { return m_state->Insert(key, std::move(listener)); }
    // The listener stays until the returned connection is reset or destroyed.
    [[nodiscard]] Connection Connect(Listener listener) {
        const Id id = Add(std::move(listener));
        return Connection(m_state, id);
    }

    // Each returns whether a listener was removed (false when none matched).
    bool Remove(Id id) {
        return m_state->RemoveFirst([id](const Entry& entry) { return entry.id == id; });
    }
    // Removes the first listener added with this key.
    bool Remove(const HandlerKey& key) {
        return m_state->RemoveFirst([&key](const Entry& entry) { return entry.key && *entry.key == key; });
    }
    void Clear() { m_state->RemoveAll(); }

    bool Contains(const HandlerKey& key) const {
        std::lock_guard lock(m_state->mutex);
        for (const Entry& entry : m_state->entries) {
            if (!entry.removed && entry.key && *entry.key == key) return true;
        }
        return false;
    }
    std::size_t Count() const {
        std::lock_guard lock(m_state->mutex);
        std::size_t live = 0;
        for (const Entry& entry : m_state->entries) live += entry.removed ? 0 : 1;
        return live;
    }

    // Calls the listeners under the rule above; returns whether any listener was called.
    bool Raise(Args... args) const {
        const std::shared_ptr<State> state = m_state;  // a listener may destroy this list
        std::size_t count = 0;
        {
            std::lock_guard lock(state->mutex);
            ++state->raising;
            count = state->entries.size();
        }
        const RaiseScope scope(*state);
        bool called = false;
        for (std::size_t i = 0; i < count; ++i) {
            // Held, not referenced: the list may grow (and move its entries) while the listener runs.
            std::shared_ptr<const Listener> call;
            {
                std::lock_guard lock(state->mutex);
                if (state->closed) break;
                if (state->entries[i].removed) continue;
                call = state->entries[i].call;
            }
            called = true;
            (*call)(args...);
        }
        return called;
    }

private:
    struct Entry {
        Id id;
        std::optional<HandlerKey> key;
        std::shared_ptr<const Listener> call;
        bool removed = false;
    };

    // Entries leave the vector only while no raise runs, so a raise can walk it by index; removal
    // during a raise only marks them.
    class State final : public detail::ConnectionTarget {
    public:
        mutable Mutex mutex;
        std::vector<Entry> entries;
        Id nextId = 1;
        int raising = 0;
        bool closed = false;

        Id Insert(std::optional<HandlerKey> key, Listener listener) {
            auto call = std::make_shared<const Listener>(std::move(listener));
            std::lock_guard lock(mutex);
            const Id id = nextId++;
            entries.push_back(Entry{id, std::move(key), std::move(call)});
            return id;
        }
        template <typename Match>
        bool RemoveFirst(Match match) {
            std::lock_guard lock(mutex);
            for (Entry& entry : entries) {
                if (!entry.removed && match(entry)) {
                    entry.removed = true;
                    CompactIfIdle();
                    return true;
                }
            }
            return false;
        }
        void RemoveAll() {
            std::lock_guard lock(mutex);
            for (Entry& entry : entries) entry.removed = true;
            CompactIfIdle();
        }
        void Close() {
            std::lock_guard lock(mutex);
            closed = true;
        }
        void EndRaise() {
            std::lock_guard lock(mutex);
            --raising;
            CompactIfIdle();
        }
        void Disconnect(std::uint64_t id) override {
            RemoveFirst([id](const Entry& entry) { return entry.id == id; });
        }
        bool IsConnected(std::uint64_t id) const override {
            std::lock_guard lock(mutex);
            if (closed) return false;
            for (const Entry& entry : entries) {
                if (entry.id == id) return !entry.removed;
            }
            return false;
        }

    private:
        void CompactIfIdle() {
            if (raising == 0) std::erase_if(entries, [](const Entry& entry) { return entry.removed; });
        }
    };

    // Ends a raise however it leaves (a listener may throw).
    class RaiseScope {
    public:
        explicit RaiseScope(State& state) : m_state(state) {}
        ~RaiseScope() { m_state.EndRaise(); }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        State& m_state;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

template <typename... Args>
using ListenerList = BasicListenerList<NoLock, Args...>;
template <typename... Args>
using SharedListenerList = BasicListenerList<std::mutex, Args...>;

}  // namespace engine
