#include "engine/physics/detail/ContactHandler.h"

#include <exception>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine::detail {

void DeliverContact(SceneObject& object, const Contact2D& contact) {
    // A handler may add behaviours to the object; walk a snapshot.
    std::vector<Ref<Behaviour>> targets;
    targets.reserve(object.Behaviours().size());
    for (const auto& behaviour : object.Behaviours()) targets.emplace_back(behaviour.get());
    for (const Ref<Behaviour>& target : targets) {
        Behaviour* behaviour = target.Get();
        if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
        // As with every other hook, a failing handler is logged and the others still hear of it.
        try {
            behaviour->OnContactBegin2D(contact);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

}  // namespace engine::detail
