#pragma once
// Ref<T>: a weak handle to a scene object or a behaviour. It tests as empty once its target has been
// destroyed (at the end of the frame in which Destroy was called), so holders never see a dangling
// pointer.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Gives SceneObject and Behaviour the token that their Refs watch.
class Tracked {
public:
    Tracked() : m_alive(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    std::weak_ptr<void> AliveToken() const { return m_alive; }

private:
    std::shared_ptr<char> m_alive;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}               // NOLINT
    Ref(T* target) : m_target(target) {  // NOLINT: a pointer is a handle by design
        if (target) m_alive = static_cast<const Tracked*>(target)->AliveToken();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    // nullptr once the target is gone.
    T* Get() const { return m_target && !m_alive.expired() ? m_target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        m_target = nullptr;
        m_alive.reset();
    }

    // Two refs are equal when they point at the same live target, or are both empty.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* m_target = nullptr;
    std::weak_ptr<void> m_alive;
};

}  // namespace engine
