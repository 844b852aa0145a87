#pragma once
// Ref<T>: a weak handle to a scene object or a behaviour. It tests as empty once its target has been
// destroyed (at the end of the frame in which Destroy was called), so holders never see a dangling
// pointer.
#include <cstddef>
#include <type_traits>

#include "engine/platform/Liveness.h"

namespace engine {

// Gives SceneObject and Behaviour the token that their Refs watch.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    LiveRef<const Tracked> Watch() const { return m_liveness.Watch(this); }

private:
    Liveness m_liveness;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}               // NOLINT
    Ref(T* target) : m_target(target) {  // NOLINT: a pointer is a handle by design
        if (target) m_alive = static_cast<const Tracked*>(target)->Watch();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    // nullptr once the target is gone.
    T* Get() const { return m_alive ? m_target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        m_target = nullptr;
        m_alive.Reset();
    }

    // Two refs are equal when they point at the same live target, or are both empty.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* m_target = nullptr;
    LiveRef<const Tracked> m_alive;
};

}  // namespace engine
