/*
 * Runs the destruction as the elapsed call of a PendingWait, so a request made while the object is
 * inactive is logged and dropped.
 */
#include "screens/helpers/ObjComponentDestroyer.h"

#include "engine/core/Scene.h"

namespace game {

ObjComponentDestroyer::ObjComponentDestroyer(std::vector<engine::Ref<engine::Behaviour>> components,
                                             std::vector<engine::Ref<engine::SceneObject>> objects)
    : m_components(std::move(components)),
      m_objects(std::move(objects)),
      m_pendingWait(*this, "DestroyListed", [this] { DestroyListed(); }) {}

void ObjComponentDestroyer::OnDestroyAction(float seconds) { m_pendingWait.Restart(seconds); }

// Disabling only this behaviour leaves the destruction pending; it is cancelled when the object
// itself is inactive.
void ObjComponentDestroyer::OnDisable() { m_pendingWait.OwnerDisabled(); }

void ObjComponentDestroyer::DestroyListed() {
    engine::Scene& scene = GetScene();
    for (const auto& component : m_components) {
        if (component) scene.Destroy(*component);
    }
    for (const auto& object : m_objects) {
        if (object) scene.Destroy(*object);
    }
}

}  // namespace game
