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
const std::vector<SceneObject::Found>& SceneObject::Lookup() const {
    const std::size_t slot = detail::LookupSlot<T>();
    if (slot >= m_lookups.size()) m_lookups.resize(slot + 1);
    LookupEntry& lookup = m_lookups[slot];
    if (lookup.version != m_behaviourVersion) {
        lookup.found.clear();
        for (const auto& behaviour : m_behaviours) {
            if (behaviour->m_destroyPending) continue;
            if (T* match = dynamic_cast<T*>(behaviour.get()))
                lookup.found.push_back({match, behaviour.get()});
        }
        lookup.version = m_behaviourVersion;
    }
    return lookup.found;
}

template <typename T>
T* SceneObject::GetBehaviour() const {
    const std::vector<Found>& found = Lookup<T>();
    return found.empty() ? nullptr : static_cast<T*>(found.front().typed);
}

template <typename T>
std::vector<T*> SceneObject::GetBehaviours() const {
    const std::vector<Found>& found = Lookup<T>();
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (const Found& match : found) typed.push_back(static_cast<T*>(match.typed));
    return typed;
}

template <typename T>
T* SceneObject::GetEnabledBehaviour(Behaviour** behaviour) const {
    for (const Found& match : Lookup<T>()) {
        if (!match.behaviour->IsActiveAndEnabled()) continue;
        if (behaviour != nullptr) *behaviour = match.behaviour;
        return static_cast<T*>(match.typed);
    }
    if (behaviour != nullptr) *behaviour = nullptr;
    return nullptr;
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
