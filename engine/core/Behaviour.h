#pragma once
// Behaviour: the base class of everything that gives a scene object life.
//
// Lifecycle, each hook with the tick it runs in (all on the main thread):
//   Inject(container)  once, when the behaviour joins the scene: at AddBehaviour on a live object,
//                      or when Scene::Build / Instantiate completes, before anything else. A derived
//                      class calls its base's Inject first. A behaviour whose Inject throws
//                      is logged and left disabled.
//   Awake()            once, the first time its object is active in the hierarchy, after Inject.
//   OnEnable()         each time it becomes enabled on an object active in the hierarchy.
//   Start()            once, before its first FixedUpdate or Update: at the start of the next frame
//                      phase after it was first enabled.
//   FixedUpdate()      in every fixed step, before the physics step.
//   OnContactBegin2D() after a physics step, for each contact that began (delivered by physics).
//   Update()           once a frame, after input and the loop's update-phase systems (tweens).
//   LateUpdate()       once a frame, after every Update, timed routine and delayed call.
//   OnDisable()        each time it stops being enabled-and-active; also before OnDestroy.
//   OnDestroy()        once, in the end-of-frame sweep after Scene::Destroy (or a scene load).
//
// Timed routines started here stop when the behaviour is disabled, its object deactivated or it is
// destroyed. Delayed calls (Invoke) are dropped when it is destroyed; they still run while it is
// disabled. An exception escaping a hook is logged and the frame goes on.
//
// The frame loop calls FixedUpdate, Update and LateUpdate only on behaviours whose type overrides
// them (FrameHooks, found from the type given to AddBehaviour). A type that declares
// `using EnabledRegistry = Base;` is listed with its scene while it is active and enabled
// (Scene::Enabled<Base>()), so that systems such as rendering find theirs without a scene search.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Ref.h"

namespace engine {

namespace di {
class Container;
}
class SceneObject;
class Scene;
struct Contact2D;  // defined by the physics layer

// Which per-frame hooks a behaviour type overrides; the frame loop walks a behaviour only for those.
struct FrameHooks {
    bool fixedUpdate = true;
    bool update = true;
    bool lateUpdate = true;

    // From the type: a hook still Behaviour's own does nothing and is left out. An override the
    // check cannot see (one that is not public) counts as an override.
    template <typename T>
    static constexpr FrameHooks Of();
    bool operator==(const FrameHooks&) const = default;
};

class Behaviour : public Tracked {
public:
    Behaviour() = default;
    virtual ~Behaviour();

    SceneObject& Owner() const { return *m_owner; }
    Scene& GetScene() const;

    bool Enabled() const { return m_enabled; }
    // Enabling on an active object calls OnEnable at once; disabling calls OnDisable.
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy, with OnEnable already run.
    bool IsActiveAndEnabled() const { return m_activeAndEnabled; }
    bool HasStarted() const { return m_started; }
    // The per-frame hooks the frame loop calls on this behaviour.
    FrameHooks Hooks() const { return m_hooks; }
    // Rises with every behaviour a scene takes in: a tie-break that keeps creation order in sorts.
    std::uint64_t CreationIndex() const { return m_creationIndex; }

    // --- timed routines ---
    // Starting a routine on a behaviour that is not active and enabled is refused: the error is
    // logged and the routine is dropped (an empty handle comes back).
    RoutineHandle StartRoutine(Routine routine);
    bool StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    std::size_t RoutineCount() const { return m_routines.Count(); }

    // --- delayed calls of a method by name ---
    void RegisterMethod(std::string name, std::function<void()> method);
    // Calls the registered method after `seconds` of game time (during the routines phase of the frame
    // in which it falls due). An unregistered name throws std::invalid_argument.
    void Invoke(std::string_view name, double seconds);
    // Calls it first after `seconds`, then every `repeatSeconds`.
    void InvokeRepeating(std::string_view name, double seconds, double repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // --- hooks ---
    // Receives the container the behaviour is injected from: resolve collaborators here.
    virtual void Inject(di::Container& /*container*/) {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContactBegin2D(const Contact2D& /*contact*/) {}

private:
    friend class SceneObject;
    friend class Scene;

    // Brings m_activeAndEnabled in line with the flags, running Awake / OnEnable / OnDisable.
    void RefreshState();
    void RunInject(di::Container& container);
    // Runs a hook; an exception it throws is logged (with the type and object) and goes no further.
    void CallHook(void (Behaviour::*hook)(), const char* hookName);
    std::string Describe() const;

    SceneObject* m_owner = nullptr;
    FrameHooks m_hooks;
    // The EnabledRegistry type it is listed under while active and enabled, and its place there.
    const std::type_info* m_registry = nullptr;
    std::size_t m_registrySlot = 0;
    std::uint64_t m_creationIndex = 0;
    bool m_enabled = true;
    bool m_injected = false;
    bool m_awake = false;
    bool m_activeAndEnabled = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyPending = false;
    bool m_destroyed = false;
    RoutineRunner m_routines;
    std::unordered_map<std::string, std::function<void()>> m_methods;
};

namespace detail {
// Whether T's hook is still Behaviour's own; false when it is overridden or not visible from here.
template <typename T>
constexpr bool KeepsFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; }) {
        return std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
    } else {
        return false;
    }
}
template <typename T>
constexpr bool KeepsUpdate() {
    if constexpr (requires { &T::Update; }) {
        return std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    } else {
        return false;
    }
}
template <typename T>
constexpr bool KeepsLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) {
        return std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    } else {
        return false;
    }
}
}  // namespace detail

template <typename T>
constexpr FrameHooks FrameHooks::Of() {
    return FrameHooks{!detail::KeepsFixedUpdate<T>(), !detail::KeepsUpdate<T>(),
                      !detail::KeepsLateUpdate<T>()};
}

}  // namespace engine

#include "engine/core/SceneObject.h"
