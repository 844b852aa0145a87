#pragma once
// Keeps a scrolling object's x between the x of a left and of a right limit marker, every frame.
// The left limit is applied first, so with the markers swapped the right one wins. y and z are left
// as they are.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class ScrollViewLimits final : public engine::Behaviour {
public:
    // All three objects are required (std::invalid_argument otherwise).
    ScrollViewLimits(engine::SceneObject* targetScrollView, engine::SceneObject* leftLimit,
                     engine::SceneObject* rightLimit);

    void Update() override;

private:
    engine::Ref<engine::SceneObject> m_targetScrollView;
    engine::Ref<engine::SceneObject> m_leftLimit;
    engine::Ref<engine::SceneObject> m_rightLimit;
    engine::Vec3 m_pos;
};

}  // namespace game
