#pragma once
// Liveness: lets a callback that may outlive its owner find out that the owner is gone.
//
//   class Loader {
//       void Start() { Request([self = m_liveness.Watch(this)] { if (auto* me = self.Get()) me->Done(); }); }
//       engine::Liveness m_liveness;
//   };
//
// - The owner holds a Liveness as a member; Watch(owner) hands out a LiveRef that callbacks capture.
//   LiveRef::Get() is the owner while the Liveness lives and nullptr from its destruction (or End())
//   on.
// - Copying an owner gives the copy a life of its own: watches of the original never see the copy,
//   and assigning to an owner keeps its life (it is still the same object).
// - Main thread: a watch tested on one thread while its owner dies on another is a race.
#include <memory>

namespace engine {

template <typename T>
class LiveRef;

class Liveness {
public:
    Liveness() = default;
    Liveness(const Liveness& /*other*/) {}
    Liveness& operator=(const Liveness& /*other*/) { return *this; }
    ~Liveness() = default;

    template <typename T>
    LiveRef<T> Watch(T* owner) const {
        return LiveRef<T>(owner, m_life);
    }
    // Every watch handed out so far tests as gone from now on (an owner calls it first thing in its
    // destructor when its members' teardown may still run callbacks); later watches see a new life.
    void End() { m_life = std::make_shared<const char>(0); }

private:
    std::shared_ptr<const char> m_life = std::make_shared<const char>(0);
};

// A pointer to an owner that tests as empty once the owner's Liveness is gone. Copyable.
template <typename T>
class LiveRef {
public:
    LiveRef() = default;
    T* Get() const { return m_life.expired() ? nullptr : m_owner; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    void Reset() {
        m_owner = nullptr;
        m_life.reset();
    }

private:
    friend class Liveness;
    LiveRef(T* owner, std::weak_ptr<const char> life) : m_owner(owner), m_life(std::move(life)) {}

    T* m_owner = nullptr;
    std::weak_ptr<const char> m_life;
};

}  // namespace engine
