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
    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 position) { m_localPosition = position; }
    float LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(float degrees) { m_localRotation = degrees; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 scale) { m_localScale = scale; }

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    float Rotation() const;
    void SetRotation(float degrees);
    // The world scale, the product of the local scales up the tree.
    Vec3 LossyScale() const;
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

    // The first behaviour of type T (or derived) on this object; nullptr when none.
    template <typename T>
    T* GetBehaviour() const;
    template <typename T>
    std::vector<T*> GetBehaviours() const;
    // Searches this object and its descendants depth first; without includeInactive, only objects that
    // are active in the hierarchy.
    template <typename T>
    T* GetBehaviourInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const;
    // Searches this object and its ancestors.
    template <typename T>
    T* GetBehaviourInParent() const;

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
    std::vector<std::unique_ptr<Behaviour>> m_behaviours;
};

}  // namespace engine

#include "engine/core/SceneObject.inl"
