// The scene's end-of-frame sweep and scene loading.
#include <stdexcept>

#include "engine/core/DelayedCalls.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// OnDestroy may destroy further objects; each pass sweeps what the one before marked. The limit only
// guards against hooks that keep destroying forever: what is left waits for the next frame.
constexpr int kMaxSweepPasses = 64;
constexpr int kMaxUnloadPasses = 1024;
}  // namespace

// Goes down into the children even if the object is already marked, because some may have been
// attached after its Destroy. TreeChanged and m_sweepNeeded are touched only on the first mark.
void Scene::MarkSubtree(SceneObject& object) {
    if (object.m_swept) return;
    if (!object.m_destroyPending) {
        object.m_destroyPending = true;
        object.TreeChanged();
        m_sweepNeeded = true;
    }
    for (std::size_t i = 0; i < object.m_children.size(); ++i) MarkSubtree(*object.m_children[i]);
}

void Scene::Sweep() {
    for (int pass = 0; m_sweepNeeded && pass < kMaxSweepPasses; ++pass) SweepPass();
    if (m_sweepNeeded) {
        Log::Warning("Scene: OnDestroy hooks kept destroying further objects; the rest is swept next frame");
    }
}

// Collects the doomed, runs their hooks, takes them out of the lists, then frees them. Hooks run
// in the creation order of the objects and in attach order within each. The callers loop on
// m_sweepNeeded, not on the result.
bool Scene::SweepPass() {
    m_sweepNeeded = false;
    // Children attached after Destroy go with their parent.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i]->m_destroyPending && !m_objects[i]->m_swept) MarkSubtree(*m_objects[i]);
    }
    // The marking above may have set it for late children, which this pass collects anyway. From
    // here on a set flag means a hook destroyed something more, which needs another pass.
    m_sweepNeeded = false;

    std::vector<SceneObject*> doomedObjects;
    std::vector<Behaviour*> doomed;
    for (const auto& object : m_objects) {
        if (object->m_swept) continue;
        if (object->m_destroyPending) doomedObjects.push_back(object.get());
        for (const auto& behaviour : object->m_behaviours) {
            if (!behaviour->m_destroyed && (object->m_destroyPending || behaviour->m_destroyPending)) {
                doomed.push_back(behaviour.get());
            }
        }
    }
    if (doomedObjects.empty() && doomed.empty()) return false;

    // Marked first, so that no hook below can enable a doomed behaviour again.
    for (Behaviour* behaviour : doomed) behaviour->m_destroyed = true;
    // A loop of its own, so OnDisable has run throughout the batch before the first OnDestroy.
    for (Behaviour* behaviour : doomed) behaviour->RefreshState();  // OnDisable where enabled
    for (Behaviour* behaviour : doomed) {
        // A behaviour from a failed build may never have been injected; it then gets no OnDestroy.
        if (behaviour->m_injected) behaviour->CallHook(&Behaviour::OnDestroy, "OnDestroy");
    }
    // Done after the hooks, so that routines and delayed calls they started are ended too.
    for (Behaviour* behaviour : doomed) {
        behaviour->m_routines.StopAll();
        m_delayedCalls->Cancel(behaviour);
    }

    // Flagged as a batch first, so the next loop can tell which parents survive. If A holds B, B
    // holds C and B is destroyed, B is detached from A, while C stays linked to B and both are
    // freed together.
    for (SceneObject* object : doomedObjects) object->m_swept = true;
    for (SceneObject* object : doomedObjects) {
        if (object->m_parent && !object->m_parent->m_swept) object->DetachFromParent();
    }
    const auto destroyed = [](const Behaviour* b) { return b->m_destroyed; };
    // The predicate reads through the pointers, so the lists must be purged before the behaviours
    // are freed below.
    for (auto* walked : {&m_behaviours, &m_fixedUpdates, &m_updates, &m_lateUpdates}) {
        std::erase_if(*walked, destroyed);
    }
    for (TypedBehaviours& typed : m_typed) {
        std::erase_if(typed.list, [](const TypedBehaviour& entry) { return entry.behaviour->m_destroyed; });
    }
    std::erase_if(m_pendingStarts, destroyed);
    for (const auto& object : m_objects) {
        if (!object->m_swept && std::erase_if(object->m_behaviours, [](const std::unique_ptr<Behaviour>& b) {
                                    return b->m_destroyed;
                                }) > 0) {
            object->BehavioursChanged();
        }
    }
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& object) { return object->m_swept; });
    return true;
}

void Scene::Unload(bool keepAppWide) {
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        SceneObject& object = *m_objects[i];
        // Marking roots is enough, as MarkSubtree reaches the descendants; an app-wide root is
        // left with its whole tree.
        if (!object.m_parent && !(keepAppWide && object.m_appWide)) MarkSubtree(object);
    }
    for (int pass = 0; m_sweepNeeded && pass < kMaxUnloadPasses; ++pass) SweepPass();
}

void Scene::RegisterScene(int index, Builder builder) {
    if (!builder)
        throw std::invalid_argument("Scene: the builder of scene " + std::to_string(index) + " is empty");
    m_builders[index] = std::move(builder);
}

void Scene::LoadScene(int index) {
    // Checked here, so a wrong index fails in the caller and not later at the end of the frame.
    if (m_builders.find(index) == m_builders.end()) {
        throw std::out_of_range("Scene: no scene is registered at index " + std::to_string(index));
    }
    m_requestedScene = index;
}

void Scene::LoadSceneNow(int index) {
    RefuseWhileWalking("LoadSceneNow", "LoadScene(index), which loads at the end of the frame");
    if (m_loading || m_buildDepth > 0) {
        throw std::logic_error(
            "Scene: LoadSceneNow cannot run while a scene loads or objects are being built; use "
            "LoadScene(index), which loads at the end of the frame");
    }
    if (m_builders.find(index) == m_builders.end()) {
        throw std::out_of_range("Scene: no scene is registered at index " + std::to_string(index));
    }
    // Drops an earlier LoadScene request, which would otherwise replace this scene at the end of
    // the frame.
    m_requestedScene.reset();
    Sweep();
    DoLoad(index);
}

void Scene::DoLoad(int index) {
    Builder builder = m_builders.at(index);  // a copy: the builder may register scenes itself
    // The destructor clears the flag, so a builder that throws does not leave LoadSceneNow refused
    // for good.
    struct LoadingFlag {
        bool& flag;
        explicit LoadingFlag(bool& f) : flag(f) { flag = true; }
        ~LoadingFlag() { flag = false; }
    } loading(m_loading);

    Unload(true);
    // The old container goes only now, after its scene's hooks have run.
    m_sceneContainer = std::make_unique<di::Container>(m_appContainer.get());
    // Set before Build, so the builder and the hooks it leads to already see the new index.
    m_activeScene = index;
    ++m_loadCount;
    Build([&] { builder(*this); });
}

}  // namespace engine
