#pragma once
#include "engine/physics/Contact2D.h"

namespace engine::detail {

// Calls OnContactBegin2D on every active and enabled behaviour of the object.
void DeliverContact(SceneObject& object, const Contact2D& contact);

}  // namespace engine::detail
