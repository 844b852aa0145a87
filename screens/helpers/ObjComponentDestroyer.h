#pragma once
// Destroys listed behaviours and scene objects after a delay, when a wired event asks it to.
// A later request replaces the delay of one still pending.
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "screens/helpers/PendingWait.h"

namespace game {

class ObjComponentDestroyer final : public engine::Behaviour {
public:
    ObjComponentDestroyer(std::vector<engine::Ref<engine::Behaviour>> components,
                          std::vector<engine::Ref<engine::SceneObject>> objects);

    // After `seconds`, destroys the listed behaviours, then the listed objects, each list in order.
    // Items already gone are passed over.
    void OnDestroyAction(float seconds);

    void OnDisable() override;

private:
    void DestroyListed();

    std::vector<engine::Ref<engine::Behaviour>> m_components;
    std::vector<engine::Ref<engine::SceneObject>> m_objects;
    PendingWait m_pendingWait;
};

}  // namespace game
