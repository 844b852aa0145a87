#pragma once
// The scene: owns every scene object, runs the behaviours' per-frame hooks for the frame loop, and
// loads scenes by index.
//
// Contracts:
// - Objects and behaviours are created through the scene (CreateObject, Instantiate, AddBehaviour)
//   and removed only by Destroy, which marks them; they are swept at the end of the frame
//   (OnDisable, OnDestroy, then freed). Refs to them test as empty from then on.
// - Build(fn) and Instantiate create their objects inactive to the lifecycle: when the build function
//   or template recipe returns, every new behaviour is injected (in creation order), then the objects
//   are activated (Awake / OnEnable in creation order). So an installer inside Build can bind
//   behaviours it just created, and every behaviour is injected before it is enabled.
// - Each load of a scene gets a new di::Container whose parent is the app-wide container. Behaviours
//   of app-wide objects are injected from the app-wide container, all others from the scene's.
// - LoadScene(index) is carried out at the end of the frame: the old scene's objects (all but the
//   app-wide ones) get OnDisable and OnDestroy, its container goes, and the registered builder of
//   the new scene runs inside Build.
// - While the frame loop walks the scene, a change that would invalidate the walk is refused with a
//   std::logic_error that names the deferred call to use instead.
// - The FixedUpdate, Update and LateUpdate walks visit only the behaviours whose type overrides that
//   hook (Behaviour::Hooks()), in attach order; behaviours added during a walk wait for their Start.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"

namespace engine {

class DelayedCalls;

class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Tears everything down: OnDisable and OnDestroy for every behaviour, app-wide ones included.
    ~Scene();

    // --- containers ---
    di::Container& AppContainer() { return *m_appContainer; }
    // The container of the scene loaded now (before any load: an initial one, parent = app-wide).
    di::Container& Container() { return *m_sceneContainer; }

    // --- objects ---
    // A new active object with no behaviours, at the local origin of parent (or at the root level).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Runs fn; objects it creates join the scene when it returns (see the contract above).
    void Build(const std::function<void()>& fn);
    // Builds the template's subtree under parent, keeping the template's local placement.
    // An empty template throws std::invalid_argument.
    SceneObject& Instantiate(const Template& recipe, SceneObject* parent = nullptr);
    // Same, then places the root at the world position and rotation (degrees about z).
    SceneObject& Instantiate(const Template& recipe, Vec3 position, float rotationDegrees,
                             SceneObject* parent = nullptr);
    // Marks the object and its subtree for removal at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Behaviour& behaviour);
    // Destroy after `seconds` of game time.
    void Destroy(SceneObject& object, double seconds);

    // Root objects in creation order (app-wide ones included).
    std::vector<SceneObject*> Roots() const;
    // The first root object or descendant with this name; nullptr when none.
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;

    // Every behaviour of type T (or derived) on objects active in the hierarchy, in creation order.
    // Disabled behaviours are included; ones whose destruction is pending are not. The scene keeps
    // a list per type asked for, updated as behaviours come and go, so a search tests no types.
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const TypedBehaviour& entry : TypedList<T>()) {
            if (Findable(*entry.behaviour, includeInactive)) found.push_back(static_cast<T*>(entry.typed));
        }
        return found;
    }
    template <typename T>
    T* FindFirst(bool includeInactive = false) const {
        for (const TypedBehaviour& entry : TypedList<T>()) {
            if (Findable(*entry.behaviour, includeInactive)) return static_cast<T*>(entry.typed);
        }
        return nullptr;
    }

    // Every active and enabled behaviour listed under the registry type Base (one that declares
    // `using EnabledRegistry = Base;`, such as Renderer2D), in no set order; those whose destruction
    // is pending are left out. No scene search: the list is kept as behaviours are enabled and
    // disabled.
    template <typename Base>
    std::vector<Base*> Enabled() const {
        std::vector<Base*> found;
        auto it = m_registries.find(std::type_index(typeid(Base)));
        if (it == m_registries.end()) return found;
        found.reserve(it->second.size());
        for (Behaviour* behaviour : it->second) {
            if (!IsDestroyPending(*behaviour)) found.push_back(static_cast<Base*>(behaviour));
        }
        return found;
    }

    // --- scene loading ---
    // Registers the builder of scene `index`; it runs inside Build when the scene loads.
    void RegisterScene(int index, Builder builder);
    // Loads the scene at the end of the current frame (std::out_of_range for an unknown index). A
    // second call in the same frame replaces the first.
    void LoadScene(int index);
    // Loads at once: for start-up and tests. Refused while the frame loop walks the scene.
    void LoadSceneNow(int index);
    // The index of the scene loaded last; nullopt before the first load.
    std::optional<int> ActiveSceneIndex() const { return m_activeScene; }
    // Counts completed loads (1 after the first).
    int LoadCount() const { return m_loadCount; }

    // --- driven by the frame loop ---
    // Runs Start on behaviours enabled since the last call.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    // Delayed calls that are due at game time `now`.
    void RunDelayedCalls(double now);
    void LateUpdate();
    // Sweeps destroyed objects and carries out a requested scene load.
    void EndOfFrame();
    // Number of behaviours in the scene (any state).
    std::size_t BehaviourCount() const;

    DelayedCalls& GetDelayedCalls() { return *m_delayedCalls; }

private:
    friend class SceneObject;
    friend class Behaviour;

    // The behaviours of one type, in attach order; `typed` is the T* itself.
    struct TypedBehaviour {
        void* typed;
        Behaviour* behaviour;
    };
    struct TypedBehaviours {
        void* (*match)(Behaviour&) = nullptr;  // nullptr until the type is first asked for
        std::vector<TypedBehaviour> list;
    };
    template <typename T>
    const std::vector<TypedBehaviour>& TypedList() const {
        const std::size_t slot = detail::LookupSlot<T>();
        if (slot >= m_typed.size()) m_typed.resize(slot + 1);
        TypedBehaviours& typed = m_typed[slot];
        if (typed.match == nullptr) {
            typed.match = [](Behaviour& behaviour) -> void* { return dynamic_cast<T*>(&behaviour); };
            for (Behaviour* behaviour : m_behaviours) {
                if (void* match = behaviour != nullptr ? typed.match(*behaviour) : nullptr)
                    typed.list.push_back({match, behaviour});
            }
        }
        return typed.list;
    }
    static bool Findable(const Behaviour& behaviour, bool includeInactive);
    static bool IsDestroyPending(const Behaviour& behaviour);
    // Called by SceneObject when a behaviour is attached.
    void Register(Behaviour& behaviour);
    // Called by a behaviour of a registry type when it becomes (or stops being) active and enabled.
    void UpdateRegistry(Behaviour& behaviour, bool listed);
    void QueueStart(Behaviour& behaviour);
    di::Container& ContainerFor(const SceneObject& object);
    void FinishBuild();
    void MarkSubtree(SceneObject& object);
    void Sweep();
    bool SweepPass();
    void Unload(bool keepAppWide);
    void DoLoad(int index);
    void RefuseWhileWalking(const char* what, const char* instead) const;
    void RunHook(const std::vector<Behaviour*>& walked, void (Behaviour::*hook)(), const char* hookName);

    std::unique_ptr<di::Container> m_appContainer;
    std::unique_ptr<di::Container> m_sceneContainer;
    std::unique_ptr<DelayedCalls> m_delayedCalls;
    std::vector<std::unique_ptr<SceneObject>> m_objects;  // creation order
    std::vector<Behaviour*> m_behaviours;                 // attach order; nulls are swept
    // The behaviours whose type overrides each per-frame hook, in attach order.
    std::vector<Behaviour*> m_fixedUpdates;
    std::vector<Behaviour*> m_updates;
    std::vector<Behaviour*> m_lateUpdates;
    std::unordered_map<std::type_index, std::vector<Behaviour*>> m_registries;
    mutable std::vector<TypedBehaviours> m_typed;  // by lookup slot
    std::uint64_t m_nextCreationIndex = 1;
    std::vector<Behaviour*> m_pendingStarts;
    std::vector<SceneObject*> m_building;  // objects of the Build in progress
    int m_buildDepth = 0;
    int m_walkDepth = 0;
    bool m_sweepNeeded = false;
    bool m_loading = false;
    std::map<int, Builder> m_builders;
    std::optional<int> m_requestedScene;
    std::optional<int> m_activeScene;
    int m_loadCount = 0;
};

}  // namespace engine
