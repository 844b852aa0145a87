#pragma once
// A class-wide listener list that may be changed from any thread: every change replaces the whole
// list at once, and raising calls a snapshot of the list synchronously on the caller's thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/platform/Notification.h"

namespace MirelModules::Analytics {

template <typename... Args>
class SharedNotification {
public:
    using Listener = std::function<void(Args...)>;

    // The listener stays attached until the subscription is reset or destroyed.
    [[nodiscard]] engine::Subscription Add(Listener listener) {
        std::uint64_t id = 0;
        {
            std::lock_guard lock(m_state->mutex);
            id = ++m_state->nextId;
            auto next = std::make_shared<List>(*m_state->listeners);
            next->push_back({id, std::move(listener)});
            m_state->listeners = std::move(next);
        }
        std::weak_ptr<State> weak = m_state;
        return engine::Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::lock_guard lock(state->mutex);
                auto next = std::make_shared<List>(*state->listeners);
                std::erase_if(*next, [id](const Entry& entry) { return entry.id == id; });
                state->listeners = std::move(next);
            }
        });
    }

    // False when nobody listens (nothing was called).
    bool Raise(Args... args) const {
        const auto snapshot = Snapshot();
        for (const auto& entry : *snapshot) entry.listener(args...);
        return !snapshot->empty();
    }

    std::size_t Count() const { return Snapshot()->size(); }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    using List = std::vector<Entry>;
    struct State {
        std::mutex mutex;
        std::uint64_t nextId = 0;
        std::shared_ptr<const List> listeners = std::make_shared<List>();
    };

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->listeners;
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace MirelModules::Analytics
