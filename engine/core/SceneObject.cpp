/*
 * Implements a node of the scene tree: its activation, its place under a parent, and its position,
 * rotation about z and scale. Only local values are stored; world values are worked out on each
 * call by going up the parent chain, so moving a parent needs no update of its children.
 * Activation is stored per object instead and pushed down the tree whenever an object or its
 * parent changes. A flag set during that push blocks activation and parent changes that would
 * disturb it. Attached behaviours are owned here and registered with the scene.
 */
#include "engine/core/SceneObject.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Turns x and y about the z axis and leaves z alone; (1, 0) turned by 90 degrees becomes (0, 1).
Vec3 Rotate(Vec3 v, float degrees) {
    const float radians = degrees * kDegToRad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// An axis scaled to almost nothing gives 0 instead of an infinite or undefined value.
float SafeDivide(float value, float by) { return std::fabs(by) > 1e-12f ? value / by : 0.0f; }
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

// Defined here because Behaviour is a complete type at this point, which deleting the owned
// behaviours requires.
SceneObject::~SceneObject() = default;

// Under an inactive parent the wish is only stored; it takes effect when the parent becomes
// active. The guard comes first, so even a call that changes nothing throws during activation.
void SceneObject::SetActive(bool active) {
    if (m_changingActivation) {
        throw std::logic_error("SceneObject: SetActive on '" + m_name +
                               "' while it is being activated or deactivated; change it afterwards "
                               "(from Update or a delayed call)");
    }
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActivation();
}

// Stops where the effective state is unchanged, so a child switched off by itself keeps its whole
// subtree untouched when the parent becomes active.
void SceneObject::RefreshActivation() {
    const bool activeNow = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    if (activeNow == m_activeInHierarchy) return;
    // Stored before the loops, because the children read it from their parent to work out their
    // own state.
    m_activeInHierarchy = activeNow;
    m_changingActivation = true;
    // By index: hooks may add behaviours or children while this runs.
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) m_behaviours[i]->RefreshState();
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->RefreshActivation();
    m_changingActivation = false;
}

const SceneObject& SceneObject::Root() const {
    const SceneObject* object = this;
    while (object->m_parent) object = object->m_parent;
    return *object;
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->m_parent) object = object->m_parent;
    return *object;
}

// Read from the root, so descendants follow it and hold no setting of their own.
bool SceneObject::IsAppWide() const { return Root().m_appWide; }

void SceneObject::SetAppWide(bool appWide) {
    if (m_parent) {
        throw std::logic_error("SceneObject: only root objects can be app-wide, and '" + m_name +
                               "' has a parent; mark its root '" + Root().m_name + "' instead");
    }
    m_appWide = appWide;
}

std::string SceneObject::LayerName() const { return Layers::NameOf(m_layer); }

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::kLayerCount) {
        throw std::out_of_range("SceneObject: layer " + std::to_string(layer) + " of '" + m_name +
                                "' is outside 0.." + std::to_string(Layers::kLayerCount - 1));
    }
    m_layer = layer;
}

void SceneObject::SetLayer(std::string_view layerName) {
    auto index = Layers::IndexOf(layerName);
    if (!index) {
        throw std::out_of_range("SceneObject: no layer is named \"" + std::string(layerName) +
                                "\"; define it with Layers::Define first");
    }
    m_layer = *index;
}

// Starts at the parent, so an object is not its own child; SetParent tests for that case
// separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = m_parent; object; object = object->m_parent) {
        if (object == &ancestor) return true;
    }
    return false;
}

// Changes only the links. Local values and activation stay as they are, and SetParent adjusts them
// afterwards.
void SceneObject::DetachFromParent() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == m_parent) return;
    // A loop in the parent chain would make Root and the world getters run without end.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        throw std::invalid_argument("SceneObject: cannot move '" + m_name + "' under '" + parent->m_name +
                                    "', which is the object itself or one of its descendants");
    }
    if (parent && &parent->GetScene() != m_scene) {
        throw std::invalid_argument("SceneObject: '" + m_name + "' and '" + parent->m_name +
                                    "' belong to different scenes");
    }
    // RefreshActivation may be walking one of these child lists, and a move would shift its
    // entries.
    if (m_changingActivation || (m_parent && m_parent->m_changingActivation) ||
        (parent && parent->m_changingActivation)) {
        throw std::logic_error("SceneObject: cannot move '" + m_name +
                               "' while its old or new parent is being activated or deactivated; move it "
                               "afterwards (from Update or a delayed call)");
    }
    // Read while the old parent is still linked, as these values depend on the chain.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    DetachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);

    // Without keepWorld the local values stay, so the object takes up the same placement relative
    // to its new parent.
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // A world scale of 3 under a parent scaled by 2 gives a local scale of 1.5.
        m_localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                        SafeDivide(worldScale.z, parentScale.z)};
    }
    // Last, so hooks that run because of the move see the new parent and the final placement.
    RefreshActivation();
}

// Follows one name per level: "Arm/Hand" finds the child Arm, then its child Hand. Only the first
// match at each level is followed, so if the first of two Arms has no Hand the result is nullptr.
// An empty path also gives nullptr.
SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
    const SceneObject* current = this;
    while (!nameOrPath.empty()) {
        const auto slash = nameOrPath.find('/');
        const std::string_view name = nameOrPath.substr(0, slash);
        nameOrPath = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const SceneObject* child : current->m_children) {
            if (child->m_name == name && !child->m_swept) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return m_scene->CreateObject(std::move(name), this);
}

// Scales, then rotates, then moves, and hands the result to the parent. With scale 2, rotation 90
// and position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
Vec3 SceneObject::TransformPoint(Vec3 localPoint) const {
    const Vec3 inParent = Rotate(Vec3::Scale(localPoint, m_localScale), m_localRotation) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

// Undoes the steps of TransformPoint in reverse, starting from the root: (5, 2, 0) in the same
// example returns to (1, 0, 0). An axis with zero scale cannot be recovered and comes back as 0.
Vec3 SceneObject::InverseTransformPoint(Vec3 worldPoint) const {
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vec3 unrotated = Rotate(inParent - m_localPosition, -m_localRotation);
    return {SafeDivide(unrotated.x, m_localScale.x), SafeDivide(unrotated.y, m_localScale.y),
            SafeDivide(unrotated.z, m_localScale.z)};
}

Vec3 SceneObject::Position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void SceneObject::SetPosition(Vec3 position) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
}

// Angles are added without wrapping, so 270 under a parent at 180 gives 450.
float SceneObject::Rotation() const {
    return m_parent ? m_parent->Rotation() + m_localRotation : m_localRotation;
}

void SceneObject::SetRotation(float degrees) {
    m_localRotation = m_parent ? degrees - m_parent->Rotation() : degrees;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under an unevenly scaled parent.
Vec3 SceneObject::LossyScale() const {
    return m_parent ? Vec3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

Vec3 SceneObject::Right() const { return Rotate({1, 0, 0}, Rotation()); }

Vec3 SceneObject::Up() const { return Rotate({0, 1, 0}, Rotation()); }

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    if (m_destroyPending) {
        throw std::logic_error("SceneObject: cannot add a behaviour to '" + m_name +
                               "', which is being destroyed; add it to another object");
    }
    // Taken before the move below empties the pointer.
    Behaviour& added = *behaviour;
    added.m_owner = this;
    m_behaviours.push_back(std::move(behaviour));
    m_scene->Register(added);
    // Registration happens at once in either case, but inside a build FinishBuild injects and
    // refreshes later, once all objects exist.
    if (!m_underConstruction) {
        added.RunInject(m_scene->ContainerFor(*this));
        added.RefreshState();
    }
}

// Injects an object before its children, all from the container given. Behaviours already injected
// are skipped, so a repeated call does no harm.
void SceneObject::InjectSubtree(di::Container& container) {
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        if (!m_behaviours[i]->m_injected) m_behaviours[i]->RunInject(container);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->InjectSubtree(container);
}

}  // namespace engine
