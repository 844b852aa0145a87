#pragma once
// The typed signal bus: senders fire plain records, receivers subscribe one handler per record type.
//
// - A signal type is declared (DeclareSignal<S>) before it is fired or subscribed to; using an
//   undeclared type throws std::logic_error naming the type.
// - Fire delivers the record synchronously, before it returns, to every current subscriber of that
//   type in the order they subscribed. A handler may fire further signals: they are delivered at once,
//   nested inside the outer delivery.
// - A handler is an object and one of its member functions; Unsubscribe with the same pair removes the
//   subscription. Connect takes any callable and returns a connection that unsubscribes when it goes
//   out of scope.
// - Each signal type's subscribers are one listener list (engine/platform/ListenerList.h) and follow
//   its rule: a subscription added during a delivery first receives the next firing; one removed
//   during a delivery receives nothing more, not even the rest of the current one.
// - Records are passed by const reference and not kept by the bus.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/di/TypeName.h"
#include "engine/platform/Connection.h"
#include "engine/platform/HandlerKey.h"
#include "engine/platform/ListenerList.h"

namespace engine::di {

// Unsubscribes its handler when destroyed or reset; movable, not copyable.
using SignalConnection = engine::Connection;

class SignalBus {
public:
    SignalBus() = default;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;
    ~SignalBus();

    template <typename S>
    void DeclareSignal() {
        Declare(typeid(S));
    }
    template <typename S>
    bool IsDeclared() const {
        return m_channels.count(std::type_index(typeid(S))) != 0;
    }

    template <typename S>
    void Fire(const S& signal) {
        ChannelFor(typeid(S), TypeNameOf<S>(), "fired").subscribers.Raise(&signal);
    }
    template <typename S>
    void Fire() {
        Fire(S{});
    }

    // Handler forms: void (T::*)(const S&) or void (T::*)() on a T object (or one derived from T).
    template <typename S, typename T>
    void Subscribe(std::type_identity_t<T>* object, void (T::*member)(const S&)) {
        Add(ChannelFor(typeid(S), TypeNameOf<S>(), "subscribed to"), HandlerKey::Of(object, member),
            [object, member](const void* s) { (object->*member)(*static_cast<const S*>(s)); });
    }
    template <typename S, typename T>
    void Subscribe(std::type_identity_t<T>* object, void (T::*member)()) {
        Add(ChannelFor(typeid(S), TypeNameOf<S>(), "subscribed to"), HandlerKey::Of(object, member),
            [object, member](const void*) { (object->*member)(); });
    }
    template <typename S, typename T>
    void Unsubscribe(std::type_identity_t<T>* object, void (T::*member)(const S&)) {
        Remove(typeid(S), HandlerKey::Of(object, member));
    }
    template <typename S, typename T>
    void Unsubscribe(std::type_identity_t<T>* object, void (T::*member)()) {
        Remove(typeid(S), HandlerKey::Of(object, member));
    }

    template <typename S>
    [[nodiscard]] SignalConnection Connect(std::function<void(const S&)> handler) {
        return ChannelFor(typeid(S), TypeNameOf<S>(), "subscribed to")
            .subscribers.Connect(
                [handler = std::move(handler)](const void* s) { handler(*static_cast<const S*>(s)); });
    }

    template <typename S>
    std::size_t SubscriberCount() const {
        auto it = m_channels.find(std::type_index(typeid(S)));
        return it == m_channels.end() ? 0 : it->second.subscribers.Count();
    }

private:
    struct Channel {
        std::string typeName;
        ListenerList<const void*> subscribers;
    };

    void Declare(const std::type_info& type);
    Channel& ChannelFor(const std::type_info& type, const std::string& typeName, const char* action);
    static void Add(Channel& channel, const HandlerKey& key, std::function<void(const void*)> call);
    void Remove(const std::type_info& type, const HandlerKey& key);

    // Node-based: a channel never moves, so the connections into its list stay valid.
    std::unordered_map<std::type_index, Channel> m_channels;
};

}  // namespace engine::di
