/*
 * Keeps one node of the scene tree: whether it is active, where it hangs, its placement and its
 * behaviours. Activation is pushed down the tree by RefreshActivation, which calls RefreshState on
 * the behaviours. Placement is pulled instead: setters store local values and invalidate the
 * cached world values of the subtree, and World works them out again through the parents when
 * asked. SetParent touches both, and refuses to run while the object or either parent is in the
 * middle of an activation change.
 */
#include "engine/core/SceneObject.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Turns x and y counterclockwise and leaves z alone: (1, 0) at 90 degrees, with c = 0 and s = 1,
// gives (0, 1).
Vec3 Rotate(Vec3 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c, v.z}; }

void TurnOf(float degrees, float& c, float& s) {
    const float radians = degrees * kDegToRad;
    c = std::cos(radians);
    s = std::sin(radians);
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

// An axis scaled to zero cannot be inverted; it yields 0 instead of infinity or NaN.
float SafeDivide(float value, float by) { return std::fabs(by) > 1e-12f ? value / by : 0.0f; }
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

namespace detail {
std::size_t NextLookupSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
}  // namespace detail

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    // A change from inside a hook would start a second walk over the same behaviours and children
    // halfway through the first.
    if (m_changingActivation) {
        throw std::logic_error("SceneObject: SetActive on '" + m_name +
                               "' while it is being activated or deactivated; change it afterwards "
                               "(from Update or a delayed call)");
    }
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActivation();
}

void SceneObject::RefreshActivation() {
    // Under an inactive parent, SetActive(true) just stores the object's own flag: the result
    // stays false and the next line returns. The object comes on when its parent does.
    const bool activeNow = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    // No change here means none below, so the recursion can end: a child switched off by itself is
    // untouched when its parent is switched on.
    if (activeNow == m_activeInHierarchy) return;
    m_activeInHierarchy = activeNow;
    TreeChanged();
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

bool SceneObject::IsAppWide() const { return Root().m_appWide; }

void SceneObject::SetAppWide(bool appWide) {
    // IsAppWide reads the flag from the root, so on a child it would have no effect.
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

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    // Starts at the parent, so an object does not count as its own child; SetParent tests that
    // case separately.
    for (const SceneObject* object = m_parent; object; object = object->m_parent) {
        if (object == &ancestor) return true;
    }
    return false;
}

void SceneObject::DetachFromParent() {
    if (!m_parent) return;
    TreeChanged();
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == m_parent) return;
    // A loop in the parent chain would keep Root() from ever ending. The checks come before the
    // first change, so a refused move leaves the object as it was.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        throw std::invalid_argument("SceneObject: cannot move '" + m_name + "' under '" + parent->m_name +
                                    "', which is the object itself or one of its descendants");
    }
    if (parent && &parent->GetScene() != m_scene) {
        throw std::invalid_argument("SceneObject: '" + m_name + "' and '" + parent->m_name +
                                    "' belong to different scenes");
    }
    if (m_changingActivation || (m_parent && m_parent->m_changingActivation) ||
        (parent && parent->m_changingActivation)) {
        throw std::logic_error("SceneObject: cannot move '" + m_name +
                               "' while its old or new parent is being activated or deactivated; move it "
                               "afterwards (from Update or a delayed call)");
    }
    // Read while the old parent is still linked; afterwards the same calls would answer for the
    // new one.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    DetachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    TreeChanged();
    InvalidateWorld();

    // Local values are worked out against the new parent: world rotation 90 under a parent at 30
    // becomes 60, world scale 2 under scale 4 becomes 0.5. Without keepWorld the local values
    // stay, so the world placement may change.
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
    }
    // Comes last, so that hooks run from here see the new parent and the final placement.
    RefreshActivation();
}

// Takes the first child that fits at each level, without going back to try a later one of the same
// name. "arm/hand" looks for arm here, then for hand in arm; "arm/" finds arm, and an empty path
// gives nullptr. Inactive children are found too.
SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
    const SceneObject* current = this;
    while (!nameOrPath.empty()) {
        const auto slash = nameOrPath.find('/');
        const std::string_view name = nameOrPath.substr(0, slash);
        // npos is handled apart because npos + 1 wraps to 0, and the loop would read the same name
        // for ever.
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

// Unchanged values keep what was worked out; compared bit for bit, so that 0 and -0 still count as
// different.
void SceneObject::SetLocalPosition(Vec3 position) {
    if (SameBits(position, m_localPosition)) return;
    m_localPosition = position;
    InvalidateWorld();
}

void SceneObject::SetLocalRotation(float degrees) {
    if (SameBits(degrees, m_localRotation)) return;
    m_localRotation = degrees;
    m_localTurnValid = m_inverseLocalTurnValid = false;
    InvalidateWorld();
}

void SceneObject::SetLocalScale(Vec3 scale) {
    if (SameBits(scale, m_localScale)) return;
    m_localScale = scale;
    InvalidateWorld();
}

void SceneObject::InvalidateWorld() {
    // World() fills the parent's cache before its own, so an invalid object has no valid
    // descendants and the walk can stop here.
    if (!m_worldValid) return;
    m_worldValid = false;
    m_worldTurnValid = false;
    for (SceneObject* child : m_children) child->InvalidateWorld();
}

// The turns are worked out from the angle itself each time it changes (cos(-a) is not taken to be
// cos(a)), so a kept placement is exactly the one worked out afresh.
const SceneObject::Turn& SceneObject::LocalTurn() const {
    if (!m_localTurnValid) {
        TurnOf(m_localRotation, m_localTurn.c, m_localTurn.s);
        m_localTurnValid = true;
    }
    return m_localTurn;
}

const SceneObject::Turn& SceneObject::InverseLocalTurn() const {
    if (!m_inverseLocalTurnValid) {
        TurnOf(-m_localRotation, m_inverseLocalTurn.c, m_inverseLocalTurn.s);
        m_inverseLocalTurnValid = true;
    }
    return m_inverseLocalTurn;
}

const SceneObject::Turn& SceneObject::WorldTurn() const {
    if (!m_worldTurnValid) {
        TurnOf(Rotation(), m_worldTurn.c, m_worldTurn.s);
        m_worldTurnValid = true;
    }
    return m_worldTurn;
}

const SceneObject::WorldPlacement& SceneObject::World() const {
    if (m_worldValid) return m_world;
    if (m_parent) {
        const WorldPlacement& parent = m_parent->World();
        // Goes through the parent's chain rather than its world rotation and scale, which cannot
        // express the skew of a rotated child under an unevenly scaled parent.
        m_world.position = m_parent->TransformPoint(m_localPosition);
        m_world.rotation = parent.rotation + m_localRotation;
        m_world.scale = Vec3::Scale(parent.scale, m_localScale);
    } else {
        m_world = {m_localPosition, m_localRotation, m_localScale};
    }
    m_worldValid = true;
    return m_world;
}

Vec3 SceneObject::TransformPoint(Vec3 localPoint) const {
    const Turn& turn = LocalTurn();
    // Scale, then turn, then shift: with scale 2, rotation 90 and position (5, 0, 0), the point
    // (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and then (5, 2, 0).
    const Vec3 inParent = Rotate(Vec3::Scale(localPoint, m_localScale), turn.c, turn.s) + m_localPosition;
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost ancestor first. In the example there, (5, 2, 0) goes
// back through (0, 2, 0) and (2, 0, 0) to (1, 0, 0). An axis with scale 0 gives 0.
Vec3 SceneObject::InverseTransformPoint(Vec3 worldPoint) const {
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Turn& turn = InverseLocalTurn();
    const Vec3 unrotated = Rotate(inParent - m_localPosition, turn.c, turn.s);
    return {SafeDivide(unrotated.x, m_localScale.x), SafeDivide(unrotated.y, m_localScale.y),
            SafeDivide(unrotated.z, m_localScale.z)};
}

void SceneObject::SetPosition(Vec3 position) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(float degrees) {
    SetLocalRotation(m_parent ? degrees - m_parent->Rotation() : degrees);
}

// A unit direction, unaffected by scale; at 90 degrees it is (0, 1, 0) and Up is (-1, 0, 0).
Vec3 SceneObject::Right() const {
    const Turn& turn = WorldTurn();
    return Rotate({1, 0, 0}, turn.c, turn.s);
}

Vec3 SceneObject::Up() const {
    const Turn& turn = WorldTurn();
    return Rotate({0, 1, 0}, turn.c, turn.s);
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    if (m_destroyPending) {
        throw std::logic_error("SceneObject: cannot add a behaviour to '" + m_name +
                               "', which is being destroyed; add it to another object");
    }
    Behaviour& added = *behaviour;
    added.m_owner = this;
    m_behaviours.push_back(std::move(behaviour));
    BehavioursChanged();
    // Registered before injection, so the type lists already hold the behaviour while it is being
    // injected.
    m_scene->Register(added);
    // In a build both steps wait for FinishBuild, so the builder can still bind what injection
    // needs.
    if (!m_underConstruction) {
        added.RunInject(m_scene->ContainerFor(*this));
        added.RefreshState();
    }
}

// Uses the given container throughout, whatever ContainerFor would choose. Behaviours injected
// earlier are skipped and keep what they were given.
void SceneObject::InjectSubtree(di::Container& container) {
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        if (!m_behaviours[i]->m_injected) m_behaviours[i]->RunInject(container);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->InjectSubtree(container);
}

}  // namespace engine
