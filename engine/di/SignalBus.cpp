/*
 * Routes each signal type to its own channel, which holds a readable name for error messages and
 * the subscriber list. Declare creates the channel; firing and subscribing then reach it through
 * ChannelFor, which throws if it is absent. Records travel as const void pointers that the
 * header's handler wrappers cast back.
 */
#include "engine/di/SignalBus.h"

#include <stdexcept>

namespace engine::di {

SignalBus::~SignalBus() = default;

void SignalBus::Declare(const std::type_info& type) {
    // Declaring a type again keeps its existing channel and subscribers.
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

void SignalBus::Add(Channel& channel, const HandlerKey& key, std::function<void(const void*)> call) {
    // Connect adds to the list directly, so this duplicate check covers only object and member
    // pairs.
    if (channel.subscribers.Contains(key)) {
        throw std::logic_error("SignalBus: this handler is already subscribed to " + channel.typeName +
                               "; unsubscribe it before subscribing it again");
    }
    channel.subscribers.Add(key, std::move(call));
}

void SignalBus::Remove(const std::type_info& type, const HandlerKey& key) {
    auto it = m_channels.find(std::type_index(type));
    // Unlike firing, unsubscribing from an undeclared type does nothing.
    if (it != m_channels.end()) it->second.subscribers.Remove(key);
}

}  // namespace engine::di
