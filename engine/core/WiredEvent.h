#pragma once
// WiredEvent<Args...>: a list of handlers set up with a scene object or template, invoked by code.
// Handlers run in the order they were added. A handler is either an object and member function
// (removed by giving the same pair again) or any callable (removed by the id AddListener returned,
// or by the connection Connect returned going out of scope). Changes during an Invoke follow the
// listener-list rule (engine/platform/ListenerList.h): handlers added during an Invoke first run
// at the next Invoke; handlers removed during an Invoke do not run anymore, not even later in the
// same Invoke.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/platform/Connection.h"
#include "engine/platform/HandlerKey.h"
#include "engine/platform/ListenerList.h"

namespace engine {

template <typename... Args>
class WiredEvent {
public:
    using ListenerId = std::uint64_t;

    ListenerId AddListener(std::function<void(Args...)> handler) {
        return m_handlers.Add(std::move(handler));
    }
    template <typename T>
    ListenerId AddListener(std::type_identity_t<T>* object, void (T::*member)(Args...)) {
        return m_handlers.Add(HandlerKey::Of(object, member), [object, member](Args... args) {
            (object->*member)(std::forward<Args>(args)...);
        });
    }
    [[nodiscard]] Connection Connect(std::function<void(Args...)> handler) {
        return m_handlers.Connect(std::move(handler));
    }
    // Returns false when no such listener is registered.
    bool RemoveListener(ListenerId id) { return m_handlers.Remove(id); }
    template <typename T>
    bool RemoveListener(std::type_identity_t<T>* object, void (T::*member)(Args...)) {
        return m_handlers.Remove(HandlerKey::Of(object, member));
    }
    void RemoveAll() { m_handlers.Clear(); }

    void Invoke(Args... args) { m_handlers.Raise(args...); }

    std::size_t ListenerCount() const { return m_handlers.Count(); }

private:
    ListenerList<Args...> m_handlers;
};

}  // namespace engine
