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
// - A subscription added during a delivery first receives the next firing; one removed during a
//   delivery receives nothing more, not even the rest of the current one.
// - Records are passed by const reference and not kept by the bus.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/di/HandlerKey.h"
#include "engine/di/TypeName.h"

namespace engine::di {

class SignalBus;

// Unsubscribes its handler when destroyed or reset; movable, not copyable.
class SignalConnection {
public:
    SignalConnection() = default;
    SignalConnection(SignalConnection&& other) noexcept { *this = std::move(other); }
    SignalConnection& operator=(SignalConnection&& other) noexcept;
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    ~SignalConnection() { Reset(); }

    void Reset();
    bool Connected() const;

private:
    friend class SignalBus;
    SignalConnection(std::weak_ptr<SignalBus*> bus, std::type_index type, std::uint64_t id)
        : m_bus(std::move(bus)), m_type(type), m_id(id) {}

    std::weak_ptr<SignalBus*> m_bus;
    std::type_index m_type = std::type_index(typeid(void));
    std::uint64_t m_id = 0;
};

class SignalBus {
public:
    SignalBus();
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
        Deliver(ChannelFor(typeid(S), TypeNameOf<S>(), "fired"), &signal);
    }
    template <typename S>
    void Fire() {
        Fire(S{});
    }

    // Handler forms: void (T::*)(const S&) or void (T::*)() on a T object (or one derived from T).
    template <typename S, typename T>
    void Subscribe(std::type_identity_t<T>* object, void (T::*member)(const S&)) {
        AddSubscriber<S>(HandlerKey::Of(object, member),
                         [object, member](const void* s) { (object->*member)(*static_cast<const S*>(s)); });
    }
    template <typename S, typename T>
    void Subscribe(std::type_identity_t<T>* object, void (T::*member)()) {
        AddSubscriber<S>(HandlerKey::Of(object, member),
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
        auto call = [handler = std::move(handler)](const void* s) { handler(*static_cast<const S*>(s)); };
        std::uint64_t id = AddSubscriber<S>(std::nullopt, std::move(call));
        return SignalConnection(m_self, typeid(S), id);
    }

    template <typename S>
    std::size_t SubscriberCount() const {
        return CountLive(typeid(S));
    }

private:
    friend class SignalConnection;
    struct Subscriber {
        std::uint64_t id;
        std::optional<HandlerKey> key;
        // Shared, so a delivery holds the callable cheaply while the list may grow under it.
        std::shared_ptr<const std::function<void(const void*)>> call;
        bool removed = false;
    };
    struct Channel {
        std::string typeName;
        std::vector<Subscriber> subscribers;
        int delivering = 0;
    };

    template <typename S>
    std::uint64_t AddSubscriber(std::optional<HandlerKey> key, std::function<void(const void*)> call) {
        return Add(ChannelFor(typeid(S), TypeNameOf<S>(), "subscribed to"), std::move(key), std::move(call));
    }

    void Declare(const std::type_info& type);
    Channel& ChannelFor(const std::type_info& type, const std::string& typeName, const char* action);
    std::uint64_t Add(Channel& channel, std::optional<HandlerKey> key, std::function<void(const void*)> call);
    void Remove(const std::type_info& type, const HandlerKey& key);
    void RemoveById(std::type_index type, std::uint64_t id);
    void Deliver(Channel& channel, const void* signal);
    std::size_t CountLive(const std::type_info& type) const;
    static void Compact(Channel& channel);

    std::unordered_map<std::type_index, Channel> m_channels;
    std::uint64_t m_nextId = 1;
    std::shared_ptr<SignalBus*> m_self;
};

}  // namespace engine::di
