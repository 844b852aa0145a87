/*
 * Instantiates first, then overwrites the new object's position, rotation and scale.
 */
#include "screens/helpers/TemplateInstantiater.h"

#include "engine/core/Scene.h"

namespace game {

void TemplateInstantiater::InstantiateTemplate(engine::SceneObject& target) {
    engine::SceneObject& created = GetScene().Instantiate(m_template);
    created.SetPosition(target.Position() + m_offset);
    // With the target at 30 degrees and a z of 45, the object is set to 75.
    created.SetRotation(target.Rotation() + m_rotation.z);
    created.SetLocalScale(m_scale);
}

}  // namespace game
