#pragma once
// Template members of SceneObject (needs the complete Behaviour).
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Behaviour.h"

namespace engine {

template <typename T, typename... Args>
T& SceneObject::AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "AddBehaviour needs a Behaviour type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Behaviour& base = ref;
    base.m_hooks = FrameHooks::Of<T>();
    if constexpr (requires { typename T::EnabledRegistry; }) {
        static_assert(std::is_base_of_v<typename T::EnabledRegistry, T>,
                      "EnabledRegistry names a base of the behaviour type");
        base.m_registry = &typeid(typename T::EnabledRegistry);
    }
    Attach(std::move(owned));
    return ref;
}

template <typename T>
T* SceneObject::GetBehaviour() const {
    for (const auto& behaviour : m_behaviours) {
        if (behaviour->m_destroyPending) continue;
        if (auto* match = dynamic_cast<T*>(behaviour.get())) return match;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetBehaviours() const {
    std::vector<T*> found;
    for (const auto& behaviour : m_behaviours) {
        if (behaviour->m_destroyPending) continue;
        if (auto* match = dynamic_cast<T*>(behaviour.get())) found.push_back(match);
    }
    return found;
}

template <typename Visit>
void SceneObject::VisitSubtree(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    if (!visit(*this)) return;
    for (const SceneObject* child : m_children) child->VisitSubtree(includeInactive, visit);
}

template <typename T>
T* SceneObject::GetBehaviourInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const SceneObject& object) {
        if (!found) found = object.GetBehaviour<T>();
        return found == nullptr;
    });
    return found;
}

template <typename T>
std::vector<T*> SceneObject::GetBehavioursInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitSubtree(includeInactive, [&](const SceneObject& object) {
        for (T* match : object.GetBehaviours<T>()) found.push_back(match);
        return true;
    });
    return found;
}

template <typename T>
T* SceneObject::GetBehaviourInParent() const {
    for (const SceneObject* object = this; object; object = object->m_parent) {
        if (T* match = object->GetBehaviour<T>()) return match;
    }
    return nullptr;
}

}  // namespace engine
