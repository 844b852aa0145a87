#pragma once
// A class-wide listener list that may be changed from any thread: every change is atomic, and
// raising calls the listeners synchronously on the caller's thread. Changes during a raise follow
// the listener-list rule (engine/platform/ListenerList.h).
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/platform/ListenerList.h"
#include "engine/platform/Notification.h"

namespace MirelModules::Analytics {

template <typename... Args>
class SharedNotification {
public:
    using Listener = std::function<void(Args...)>;

    // The listener stays attached until the subscription is reset or destroyed.
    [[nodiscard]] engine::Subscription Add(Listener listener) {
        return m_listeners.Connect(std::move(listener));
    }

    // False when nobody listens (nothing was called).
    bool Raise(Args... args) const { return m_listeners.Raise(args...); }

    std::size_t Count() const { return m_listeners.Count(); }

private:
    engine::SharedListenerList<Args...> m_listeners;
};

}  // namespace MirelModules::Analytics
