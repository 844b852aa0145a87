#pragma once
// Notification<Args...>: listeners raised together, such as the app's pause and quit notifications.
// Add returns a Subscription that removes the listener when it is reset or destroyed, so a listener
// never outlives its owner. Main thread only. A list changed while it is raised follows the
// listener-list rule (ListenerList.h): a listener added during a raise first hears the next one, one
// removed during a raise is not called again.
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/platform/Connection.h"
#include "engine/platform/ListenerList.h"

namespace engine {

// The name callers of notifications know the scoped connection by.
using Subscription = Connection;

template <typename... Args>
class Notification {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Subscription Add(Listener listener) { return m_listeners.Connect(std::move(listener)); }
    void Raise(Args... args) const { m_listeners.Raise(args...); }
    std::size_t Count() const { return m_listeners.Count(); }

private:
    ListenerList<Args...> m_listeners;
};

}  // namespace engine
