#include "engine/di/SignalBus.h"

#include <stdexcept>

namespace engine::di {

SignalConnection& SignalConnection::operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
        Reset();
        m_bus = std::move(other.m_bus);
        m_type = other.m_type;
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void SignalConnection::Reset() {
    if (m_id == 0) return;
    if (auto bus = m_bus.lock()) (*bus)->RemoveById(m_type, m_id);
    m_bus.reset();
    m_id = 0;
}

bool SignalConnection::Connected() const { return m_id != 0 && !m_bus.expired(); }

SignalBus::SignalBus() : m_self(std::make_shared<SignalBus*>(this)) {}

SignalBus::~SignalBus() = default;

void SignalBus::Declare(const std::type_info& type) {
    auto [it, inserted] = m_channels.try_emplace(std::type_index(type));
    if (inserted) it->second.typeName = ReadableTypeName(type);
}

SignalBus::Channel& SignalBus::ChannelFor(const std::type_info& type, const std::string& typeName,
                                          const char* action) {
    auto it = m_channels.find(std::type_index(type));
    if (it == m_channels.end()) {
        throw std::logic_error("SignalBus: signal " + typeName + " was " + action +
                               " but never declared; call DeclareSignal<" + typeName +
                               ">() on this bus first (in the installer)");
    }
    return it->second;
}

std::uint64_t SignalBus::Add(Channel& channel, std::optional<HandlerKey> key,
                             std::function<void(const void*)> call) {
    if (key) {
        for (const auto& subscriber : channel.subscribers) {
            if (!subscriber.removed && subscriber.key && *subscriber.key == *key) {
                throw std::logic_error("SignalBus: this handler is already subscribed to " +
                                       channel.typeName + "; unsubscribe it before subscribing it again");
            }
        }
    }
    std::uint64_t id = m_nextId++;
    channel.subscribers.push_back(Subscriber{
        id, std::move(key), std::make_shared<const std::function<void(const void*)>>(std::move(call))});
    return id;
}

void SignalBus::Remove(const std::type_info& type, const HandlerKey& key) {
    auto it = m_channels.find(std::type_index(type));
    if (it == m_channels.end()) return;
    for (auto& subscriber : it->second.subscribers) {
        if (!subscriber.removed && subscriber.key && *subscriber.key == key) {
            subscriber.removed = true;
            break;
        }
    }
    Compact(it->second);
}

void SignalBus::RemoveById(std::type_index type, std::uint64_t id) {
    auto it = m_channels.find(type);
    if (it == m_channels.end()) return;
    for (auto& subscriber : it->second.subscribers) {
        if (subscriber.id == id) subscriber.removed = true;
    }
    Compact(it->second);
}

void SignalBus::Compact(Channel& channel) {
    if (channel.delivering > 0) return;
    std::erase_if(channel.subscribers, [](const Subscriber& s) { return s.removed; });
}

void SignalBus::Deliver(Channel& channel, const void* signal) {
    // Subscribers added during this delivery sit past `count`; the vector may grow (and move) while
    // handlers run, so entries are reached by index and the callable is held by a shared handle.
    const std::size_t count = channel.subscribers.size();
    ++channel.delivering;
    try {
        for (std::size_t i = 0; i < count; ++i) {
            if (channel.subscribers[i].removed) continue;
            auto call = channel.subscribers[i].call;
            (*call)(signal);
        }
    } catch (...) {
        --channel.delivering;
        Compact(channel);
        throw;
    }
    --channel.delivering;
    Compact(channel);
}

std::size_t SignalBus::CountLive(const std::type_info& type) const {
    auto it = m_channels.find(std::type_index(type));
    if (it == m_channels.end()) return 0;
    std::size_t live = 0;
    for (const auto& subscriber : it->second.subscribers) live += subscriber.removed ? 0 : 1;
    return live;
}

}  // namespace engine::di
