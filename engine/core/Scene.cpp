/*
 * Creates scene objects and decides when their behaviours are injected, enabled, run and removed.
 * Objects made inside a build wait in m_building until the outermost build ends; FinishBuild then
 * injects their behaviours and refreshes their state. Attached behaviours are entered into
 * per-hook and per-type lists, so the frame walks and type searches need not scan the objects.
 * Destroy just sets marks: the walks hold raw pointers, and m_walkDepth keeps the sweep from
 * running before they are over.
 */
#include "engine/core/Scene.h"

#include <stdexcept>

#include "engine/core/DelayedCalls.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Walks of the frame loop are counted so that changes that would break them can be refused.
class WalkGuard {
public:
    explicit WalkGuard(int& depth) : m_depth(depth) { ++m_depth; }
    // Runs also when an exception leaves the walk, so the depth cannot stay raised and block later
    // sweeps.
    ~WalkGuard() { --m_depth; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    int& m_depth;
};
}  // namespace

// The scene container is given a pointer to the app-wide one, so m_appContainer must stay declared
// before it: members are built in declaration order and destroyed in reverse.
Scene::Scene()
    : m_appContainer(std::make_unique<di::Container>()),
      m_sceneContainer(std::make_unique<di::Container>(m_appContainer.get())),
      m_delayedCalls(std::make_unique<DelayedCalls>()) {}

Scene::~Scene() {
    Unload(false);
    // Cleared by hand because m_objects is declared before the behaviour lists and would otherwise
    // outlive them.
    m_objects.clear();
}

// --- objects ---

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent && &parent->GetScene() != this) {
        throw std::invalid_argument("Scene: the parent of '" + name + "' belongs to another scene");
    }
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, std::move(name)));
    SceneObject& object = *owned;
    m_objects.push_back(std::move(owned));
    if (m_buildDepth > 0) {
        // Makes Attach hold back injection and RefreshState; FinishBuild does both later.
        object.m_underConstruction = true;
        m_building.push_back(&object);
    }
    if (parent) {
        object.m_parent = parent;
        parent->m_children.push_back(&object);
        parent->TreeChanged();
        // Copied instead of refreshed: the new object has no behaviours or children to notify yet.
        object.m_activeInHierarchy = parent->m_activeInHierarchy;
    }
    return object;
}

// Builds nest: an inner one, such as an Instantiate called from fn, just lowers the depth, and its
// objects are finished, or marked after a failure, with the outermost build's.
void Scene::Build(const std::function<void()>& fn) {
    ++m_buildDepth;
    try {
        fn();
    } catch (...) {
        if (--m_buildDepth == 0) {
            // A half-built subtree never joins the scene: it is swept without being enabled.
            auto built = std::move(m_building);
            m_building.clear();
            for (SceneObject* object : built) MarkSubtree(*object);
        }
        throw;
    }
    if (--m_buildDepth == 0) FinishBuild();
}

void Scene::FinishBuild() {
    // Taken out first, since a hook run below may start a Build of its own, which fills and
    // empties m_building.
    auto built = std::move(m_building);
    m_building.clear();
    // Cleared on the whole batch before injecting, so a behaviour attached while another is
    // injected goes through injection and RefreshState in Attach at once.
    for (SceneObject* object : built) object->m_underConstruction = false;
    for (SceneObject* object : built) {
        di::Container& container = ContainerFor(*object);
        for (std::size_t i = 0; i < object->m_behaviours.size(); ++i) {
            Behaviour& behaviour = *object->m_behaviours[i];
            // The flag skips behaviours that InjectSubtree or Attach injected earlier.
            if (!behaviour.m_injected) behaviour.RunInject(container);
        }
    }
    for (SceneObject* object : built) {
        if (object->m_swept) continue;
        for (std::size_t i = 0; i < object->m_behaviours.size(); ++i) object->m_behaviours[i]->RefreshState();
    }
}

SceneObject& Scene::Instantiate(const Template& recipe, SceneObject* parent) {
    if (recipe.IsEmpty()) throw std::invalid_argument("Scene: Instantiate was given an empty template");
    SceneObject* root = nullptr;
    Build([&] {
        root = &CreateObject(recipe.Name(), parent);
        recipe.Build(*root);
    });
    return *root;
}

SceneObject& Scene::Instantiate(const Template& recipe, Vec3 position, float rotationDegrees,
                                SceneObject* parent) {
    if (recipe.IsEmpty()) throw std::invalid_argument("Scene: Instantiate was given an empty template");
    SceneObject* root = nullptr;
    Build([&] {
        root = &CreateObject(recipe.Name(), parent);
        recipe.Build(*root);
        // Placed inside the build, so Awake and OnEnable already see the final position.
        root->SetPosition(position);
        root->SetRotation(rotationDegrees);
    });
    return *root;
}

void Scene::Destroy(SceneObject& object) { MarkSubtree(object); }

void Scene::Destroy(Behaviour& behaviour) {
    if (behaviour.m_destroyPending) return;
    // RunHook does not test this flag, so an enabled behaviour keeps getting its hooks until the
    // sweep.
    behaviour.m_destroyPending = true;
    behaviour.m_owner->BehavioursChanged();
    m_sweepNeeded = true;
}

void Scene::Destroy(SceneObject& object, double seconds) {
    // A Ref, not a pointer: if the object is gone before the call is due, the call does nothing.
    // With game time 12 and seconds 1.5 it is due at 13.5; the object is then marked, and freed by
    // the next sweep.
    Ref<SceneObject> target(object);
    m_delayedCalls->Add(nullptr, std::string(), Clock().GameTime() + seconds, 0.0, [this, target] {
        if (target) Destroy(*target);
    });
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : m_objects) {
        if (!object->m_parent && !object->m_swept) roots.push_back(object.get());
    }
    return roots;
}

// Searches in creation order, not by depth in the tree, so among duplicate names the oldest object
// that qualifies wins.
SceneObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
    for (const auto& object : m_objects) {
        if (object->m_swept || object->m_destroyPending || object->m_name != name) continue;
        if (includeInactive || (object->m_activeInHierarchy && !object->m_underConstruction))
            return object.get();
    }
    return nullptr;
}

bool Scene::Findable(const Behaviour& behaviour, bool includeInactive) {
    if (behaviour.m_destroyPending || behaviour.m_destroyed) return false;
    const SceneObject& owner = *behaviour.m_owner;
    if (owner.m_destroyPending || owner.m_swept) return false;
    return includeInactive || (owner.m_activeInHierarchy && !owner.m_underConstruction);
}

bool Scene::IsDestroyPending(const Behaviour& behaviour) {
    // Destroying an object marks the object and not its behaviours, so the owner's flags must be
    // tested too.
    return behaviour.m_destroyPending || behaviour.m_destroyed || behaviour.m_owner->m_destroyPending ||
           behaviour.m_owner->m_swept;
}

void Scene::Register(Behaviour& behaviour) {
    behaviour.m_creationIndex = m_nextCreationIndex++;
    m_behaviours.push_back(&behaviour);
    for (TypedBehaviours& typed : m_typed) {
        // A type not searched for yet is skipped; TypedList fills its list from m_behaviours on
        // the first search.
        if (typed.match == nullptr) continue;
        if (void* match = typed.match(behaviour)) typed.list.push_back({match, &behaviour});
    }
    const FrameHooks hooks = behaviour.m_hooks;
    if (hooks.fixedUpdate) m_fixedUpdates.push_back(&behaviour);
    if (hooks.update) m_updates.push_back(&behaviour);
    if (hooks.lateUpdate) m_lateUpdates.push_back(&behaviour);
}

void Scene::UpdateRegistry(Behaviour& behaviour, bool listed) {
    auto& registry = m_registries[std::type_index(*behaviour.m_registry)];
    if (listed) {
        behaviour.m_registrySlot = registry.size();
        registry.push_back(&behaviour);
        return;
    }
    // Swapped with the last one: the registry keeps no order, so leaving is constant time.
    const std::size_t slot = behaviour.m_registrySlot;
    // A slot left over from an earlier listing lies past the end or holds another behaviour, and
    // is ignored.
    if (slot >= registry.size() || registry[slot] != &behaviour) return;
    // Example: in [A, B, C, D], B leaves from slot 1; D moves there, its slot becomes 1, and the
    // last entry is dropped. A leaver that is itself last is moved onto itself and dropped.
    registry[slot] = registry.back();
    registry[slot]->m_registrySlot = slot;
    registry.pop_back();
}

void Scene::QueueStart(Behaviour& behaviour) {
    behaviour.m_startQueued = true;
    m_pendingStarts.push_back(&behaviour);
}

di::Container& Scene::ContainerFor(const SceneObject& object) {
    return object.IsAppWide() ? *m_appContainer : *m_sceneContainer;
}

std::size_t Scene::BehaviourCount() const {
    std::size_t count = 0;
    for (const Behaviour* behaviour : m_behaviours) count += behaviour ? 1 : 0;
    return count;
}

// --- per-frame walks ---

void Scene::RunPendingStarts() {
    // Keeps sweeps out while the local list is walked: SweepPass cleans m_pendingStarts but cannot
    // reach this copy.
    WalkGuard guard(m_walkDepth);
    // One pass: behaviours enabled by these Starts wait for the next call.
    auto pending = std::move(m_pendingStarts);
    m_pendingStarts.clear();
    for (Behaviour* behaviour : pending) {
        if (!behaviour) continue;
        // Cleared before the tests, so a behaviour disabled ahead of its Start is not left marked
        // as queued.
        behaviour->m_startQueued = false;
        if (behaviour->m_started || !behaviour->m_activeAndEnabled || behaviour->m_destroyed) continue;
        behaviour->m_started = true;
        behaviour->CallHook(&Behaviour::Start, "Start");
    }
}

void Scene::RunHook(const std::vector<Behaviour*>& walked, void (Behaviour::*hook)(), const char* hookName) {
    WalkGuard guard(m_walkDepth);
    // By index up to the count at the start: behaviours added during the walk are appended (and
    // have not started, so they would be skipped anyway); none leaves the list before the
    // end-of-frame sweep, so the pointers stay valid. Enabling and disabling only change the flags
    // read here.
    const std::size_t count = walked.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = walked[i];
        if (behaviour->m_activeAndEnabled && behaviour->m_started) behaviour->CallHook(hook, hookName);
    }
}

void Scene::FixedUpdate() { RunHook(m_fixedUpdates, &Behaviour::FixedUpdate, "FixedUpdate"); }

void Scene::Update() { RunHook(m_updates, &Behaviour::Update, "Update"); }

void Scene::LateUpdate() { RunHook(m_lateUpdates, &Behaviour::LateUpdate, "LateUpdate"); }

void Scene::RunDelayedCalls(double now) {
    WalkGuard guard(m_walkDepth);
    m_delayedCalls->RunDue(now);
}

void Scene::EndOfFrame() {
    RefuseWhileWalking("EndOfFrame", "nothing: the frame loop calls it once the walk is over");
    Sweep();
    // Read after the sweep, so a LoadScene made by an OnDestroy hook is carried out in this same
    // call.
    if (m_requestedScene) {
        const int index = *m_requestedScene;
        // Reset before loading, so a LoadScene from the new scene's builder is kept for the next
        // end of frame.
        m_requestedScene.reset();
        DoLoad(index);
    }
}

void Scene::RefuseWhileWalking(const char* what, const char* instead) const {
    if (m_walkDepth > 0) {
        throw std::logic_error(std::string("Scene: ") + what +
                               " cannot run while the frame loop walks the scene; use " + instead);
    }
}

}  // namespace engine
