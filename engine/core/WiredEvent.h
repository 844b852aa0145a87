#pragma once
// WiredEvent<Args...>: a list of handlers set up with a scene object or template, invoked by code.
// Handlers run in the order they were added. A handler is either an object and member function
// (removed by giving the same pair again) or any callable (removed by the id AddListener returned).
// Handlers added during an Invoke first run at the next Invoke; handlers removed during an Invoke do
// not run anymore, not even later in the same Invoke.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/di/HandlerKey.h"

namespace engine {

template <typename... Args>
class WiredEvent {
public:
    using ListenerId = std::uint64_t;

    ListenerId AddListener(std::function<void(Args...)> handler) {
        return Add(std::nullopt, std::move(handler));
    }
    template <typename T>
    ListenerId AddListener(std::type_identity_t<T>* object, void (T::*member)(Args...)) {
        return Add(di::HandlerKey::Of(object, member),
                   [object, member](Args... args) { (object->*member)(std::forward<Args>(args)...); });
    }
    // Returns false when no such listener is registered.
    bool RemoveListener(ListenerId id) {
        return RemoveWhere([id](const Listener& l) { return l.id == id; });
    }
    template <typename T>
    bool RemoveListener(std::type_identity_t<T>* object, void (T::*member)(Args...)) {
        auto key = di::HandlerKey::Of(object, member);
        return RemoveWhere([&key](const Listener& l) { return l.key && *l.key == key; });
    }
    void RemoveAll() {
        for (auto& listener : m_listeners) listener.removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++m_invoking;
        const std::size_t count = m_listeners.size();
        try {
            for (std::size_t i = 0; i < count; ++i) {
                if (m_listeners[i].removed) continue;
                // Held so a handler that removes itself does not destroy the callable it runs in.
                auto handler = m_listeners[i].handler;
                (*handler)(args...);
            }
        } catch (...) {
            --m_invoking;
            Compact();
            throw;
        }
        --m_invoking;
        Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t live = 0;
        for (const auto& listener : m_listeners) live += listener.removed ? 0 : 1;
        return live;
    }

private:
    struct Listener {
        ListenerId id;
        std::optional<di::HandlerKey> key;
        std::shared_ptr<const std::function<void(Args...)>> handler;
        bool removed = false;
    };

    ListenerId Add(std::optional<di::HandlerKey> key, std::function<void(Args...)> handler) {
        ListenerId id = m_nextId++;
        m_listeners.push_back(Listener{
            id, std::move(key), std::make_shared<const std::function<void(Args...)>>(std::move(handler))});
        return id;
    }
    template <typename Match>
    bool RemoveWhere(Match match) {
        for (auto& listener : m_listeners) {
            if (!listener.removed && match(listener)) {
                listener.removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }
    void Compact() {
        if (m_invoking > 0) return;
        std::erase_if(m_listeners, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> m_listeners;
    ListenerId m_nextId = 1;
    int m_invoking = 0;
};

}  // namespace engine
