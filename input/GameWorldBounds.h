#pragma once
// Clamps a world position into the battlefield rectangle given by two corner markers.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class GameWorldBounds final : public engine::Behaviour {
public:
    GameWorldBounds(engine::SceneObject* leftUpperCorner, engine::SceneObject* rightLowerCorner)
        : m_leftUpperCorner(leftUpperCorner), m_rightLowerCorner(rightLowerCorner) {}

    // The checks run in a fixed order (left, top, right, bottom), so markers placed the wrong way
    // round put every position on the right-lower marker in that axis. z is never changed.
    engine::Vec3 ClampPositionInTheWorld(engine::Vec3 pos) const;

private:
    engine::Ref<engine::SceneObject> m_leftUpperCorner;
    engine::Ref<engine::SceneObject> m_rightLowerCorner;
};

}  // namespace game
