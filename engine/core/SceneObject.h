#pragma once
// A scene object: a named node of the scene tree with an active flag, a layer, a 2D transform
// (position as Vec3, rotation in degrees about z, scale) and the behaviours that give it life.
//
// Contracts:
// - The scene owns every object; hold a Ref<SceneObject> to keep a handle that outlives it.
// - Children keep the order in which they were attached.
// - ActiveInHierarchy() is true when this object and all its ancestors are active. Changing it enables
//   or disables the behaviours below (OnEnable / OnDisable), parents before children.
// - SetActive on an object while that object is being activated or deactivated is refused
//   (std::logic_error); change it afterwards, from Update or a delayed call.
// - Objects are removed only through Scene::Destroy, which is deferred to the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

namespace di {
class Container;
}
class Behaviour;
class Scene;

class SceneObject final : public Tracked {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& GetScene() const { return *m_scene; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Survives Scene::LoadScene. Only root objects may be app-wide (std::logic_error otherwise);
    // their whole subtree survives with them.
    bool IsAppWide() const;
    void SetAppWide(bool appWide);

    // True from Scene::Destroy until the object is removed at the end of the frame.
    bool IsDestroyPending() const { return m_destroyPending; }

    int Layer() const { return m_layer; }
    std::string LayerName() const;
    // Throws std::out_of_range for an index outside the layer range or a name that is not defined.
    void SetLayer(int layer);
    void SetLayer(std::string_view layerName);

    // --- hierarchy ---
    SceneObject* Parent() const { return m_parent; }
    const std::vector<SceneObject*>& Children() const { return m_children; }
    std::size_t ChildCount() const { return m_children.size(); }
    SceneObject* Child(std::size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    SceneObject& Root();
    const SceneObject& Root() const;
    // Moves this object under parent (nullptr: to the root level), as its last child. With keepWorld the
    // world position, rotation and scale stay as they are; otherwise the local values are kept.
    // Parenting an object under itself or its own descendant is refused (std::invalid_argument).
    void SetParent(SceneObject* parent, bool keepWorld = true);
    // A direct child by name, or a path of names separated by '/' ("Body/Gun"); nullptr when missing.
    SceneObject* FindChild(std::string_view nameOrPath) const;
    bool IsChildOf(const SceneObject& ancestor) const;
    // A new active child at the local origin.
    SceneObject& CreateChild(std::string name);

    // --- transform ---
    // The world placement is kept and worked out again only after this object or an ancestor moved,
    // turned, was rescaled or changed parent.
    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 position);
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 position);
    float Rotation() const { return World().rotation; }
    void SetRotation(float degrees);
    // The world scale, the product of the local scales up the tree.
    Vec3 LossyScale() const { return World().scale; }
    // Local point of this object to world, and back.
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    // This object's x axis (right) and y axis (up) in world space, unit length.
    Vec3 Right() const;
    Vec3 Up() const;

    // --- behaviours ---
    // Adds a behaviour constructed from args. On a live object it is injected (scene container) and
    // enabled at once; inside Scene::Build or a template, when the build completes. Refused
    // (std::logic_error) on an object whose destruction is pending.
    template <typename T, typename... Args>
    T& AddBehaviour(Args&&... args);
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return m_behaviours; }

    // The first behaviour of type T (or derived) on this object; nullptr when none. What each type
    // finds is kept until the object's behaviours change, so asking every frame costs no type test.
    template <typename T>
    T* GetBehaviour() const;
    template <typename T>
    std::vector<T*> GetBehaviours() const;
    // The first behaviour of type T that is active and enabled, and (when asked) its Behaviour;
    // nullptr when none.
    template <typename T>
    T* GetEnabledBehaviour(Behaviour** behaviour = nullptr) const;
    // Searches this object and its descendants depth first; without includeInactive, only objects that
    // are active in the hierarchy.
    template <typename T>
    T* GetBehaviourInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const;
    // Searches this object and its ancestors.
    template <typename T>
    T* GetBehaviourInParent() const;

    // Changes whenever an object of this object's tree (from its root down) joins it, leaves it, is
    // activated or deactivated, or gains or loses a behaviour: what a walk of the tree found stays
    // right while this stays the same.
    std::uint64_t TreeVersion() const { return Root().m_treeVersion; }

    // Runs Inject on every behaviour of the subtree that has not been injected yet
    // (di::Container::InjectInto).
    void InjectSubtree(di::Container& container);

private:
    friend class Scene;
    friend class Behaviour;
    SceneObject(Scene& scene, std::string name);

    void Attach(std::unique_ptr<Behaviour> behaviour);
    void RefreshActivation();
    template <typename Visit>
    void VisitSubtree(bool includeInactive, Visit&& visit) const;
    void DetachFromParent();

    // cos and sin of an angle in degrees.
    struct Turn {
        float c = 1.0f;
        float s = 0.0f;
    };
    struct WorldPlacement {
        Vec3 position;
        float rotation = 0.0f;
        Vec3 scale{1.0f, 1.0f, 1.0f};
    };
    const WorldPlacement& World() const;
    // Marks the world placement of this subtree out of date. An object whose placement is up to
    // date has an up-to-date parent, so the walk stops at the first object already marked.
    void InvalidateWorld();
    const Turn& LocalTurn() const;
    const Turn& InverseLocalTurn() const;
    const Turn& WorldTurn() const;

    // What GetBehaviour(s) found for one type (by LookupSlot), valid while `version` is the
    // object's behaviour version.
    struct Found {
        void* typed;  // the T* itself: a cast back from void* is exact, also for an interface type
        Behaviour* behaviour;
    };
    struct LookupEntry {
        std::uint64_t version = 0;
        std::vector<Found> found;
    };
    template <typename T>
    const std::vector<Found>& Lookup() const;
    // Called when a behaviour is attached, marked for destruction or removed.
    void BehavioursChanged() {
        ++m_behaviourVersion;
        TreeChanged();
    }
    void TreeChanged() { ++Root().m_treeVersion; }

    Scene* m_scene;
    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_appWide = false;
    bool m_underConstruction = false;
    bool m_changingActivation = false;
    bool m_destroyPending = false;
    bool m_swept = false;  // its destruction hooks ran; freed at the end of the sweep
    int m_layer = 0;
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    Vec3 m_localPosition{};
    float m_localRotation = 0.0f;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
    mutable WorldPlacement m_world;
    mutable Turn m_localTurn;
    mutable Turn m_inverseLocalTurn;
    mutable Turn m_worldTurn;
    mutable bool m_worldValid = false;
    mutable bool m_localTurnValid = true;  // of the initial rotation 0
    mutable bool m_inverseLocalTurnValid = true;
    mutable bool m_worldTurnValid = false;
    std::vector<std::unique_ptr<Behaviour>> m_behaviours;
    std::uint64_t m_behaviourVersion = 1;
    std::uint64_t m_treeVersion = 1;             // kept on the root
    mutable std::vector<LookupEntry> m_lookups;  // by lookup slot
};

namespace detail {
// A number for each type asked for through GetBehaviour(s), handed out on first use.
std::size_t NextLookupSlot();
template <typename T>
std::size_t LookupSlot() {
    static const std::size_t slot = NextLookupSlot();
    return slot;
}
}  // namespace detail

}  // namespace engine

#include "engine/core/SceneObject.inl"
