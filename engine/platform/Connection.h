#pragma once
// Connection: the scoped handle of one listener in a listener list (see ListenerList.h). It removes
// the listener when it is reset, destroyed or assigned over; once the list itself is gone it does
// nothing. Movable, not copyable.
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
// What a connection needs of the list it came from, whatever the list's listener type.
class ConnectionTarget {
public:
    virtual ~ConnectionTarget() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
    virtual bool IsConnected(std::uint64_t id) const = 0;
};
}  // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::ConnectionTarget> list, std::uint64_t id)
        : m_list(std::move(list)), m_id(id) {}
    Connection(Connection&& other) noexcept
        : m_list(std::move(other.m_list)), m_id(std::exchange(other.m_id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Reset();
            m_list = std::move(other.m_list);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    // Removes the listener now (if its list still exists); the handle becomes empty.
    void Reset() {
        if (m_id == 0) return;
        if (auto list = m_list.lock()) list->Disconnect(m_id);
        m_list.reset();
        m_id = 0;
    }
    // Whether the listener is still in a living list.
    bool Connected() const {
        auto list = m_list.lock();
        return list && m_id != 0 && list->IsConnected(m_id);
    }

private:
    std::weak_ptr<detail::ConnectionTarget> m_list;
    std::uint64_t m_id = 0;
};

}  // namespace engine
