#pragma once
// A list of listeners raised together. Adding returns a Subscription that removes the
// listener when it is reset or destroyed, so a listener never outlives its owner.
// Main thread only. Listeners added or removed while raising take effect from the next Raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> remove) : m_remove(std::move(remove)) {}
    Subscription(Subscription&& other) noexcept : m_remove(std::exchange(other.m_remove, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_remove = std::exchange(other.m_remove, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (m_remove) std::exchange(m_remove, nullptr)();
    }
    bool Active() const { return static_cast<bool>(m_remove); }

private:
    std::function<void()> m_remove;
};

template <typename... Args>
class Notification {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Subscription Add(Listener listener) {
        const std::uint64_t id = ++m_state->nextId;
        m_state->listeners.push_back({id, std::move(listener)});
        std::weak_ptr<State> weak = m_state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->listeners, [id](const Entry& entry) { return entry.id == id; });
            }
        });
    }

    void Raise(Args... args) const {
        const auto snapshot = m_state->listeners;  // listeners may unsubscribe while raised
        for (const auto& entry : snapshot) entry.listener(args...);
    }

    std::size_t Count() const { return m_state->listeners.size(); }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    struct State {
        std::uint64_t nextId = 0;
        std::vector<Entry> listeners;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace engine
