/*
 * Filters each beginning contact by kind, then by layer name, before invoking the event.
 */
#include "screens/helpers/LayerContactEvent.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Contact2D.h"

namespace game {

void LayerContactEvent::OnContactBegin2D(const engine::Contact2D& contact) {
    if (contact.isTrigger != m_triggerContacts) return;
    // Falls back to the other object when the contact names no collider object; with neither, the
    // contact is ignored.
    const engine::SceneObject* other =
        contact.otherColliderObject ? contact.otherColliderObject : contact.other;
    if (other == nullptr) return;
    const std::string layerName = other->LayerName();
    if (std::find(m_layersNames.begin(), m_layersNames.end(), layerName) != m_layersNames.end()) {
        m_wiredEvent.Invoke();
    }
}

}  // namespace game
