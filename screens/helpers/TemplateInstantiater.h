#pragma once
// Creates an object from a template next to a target, when a wired event asks it to.
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace game {

class TemplateInstantiater final : public engine::Behaviour {
public:
    TemplateInstantiater(engine::Template templ, engine::Vec3 offset = {}, engine::Vec3 rotation = {},
                         engine::Vec3 scale = {1.0f, 1.0f, 1.0f})
        : m_template(std::move(templ)), m_offset(offset), m_rotation(rotation), m_scale(scale) {}

    // Instantiates the template at the root of the scene, at the target's world position plus the
    // offset, turned by the target's rotation plus the rotation, at the scale (a local scale).
    // Objects turn about z only, so only the z angle of the rotation (degrees) is used.
    // An empty template throws std::invalid_argument.
    void InstantiateTemplate(engine::SceneObject& target);

private:
    engine::Template m_template;
    engine::Vec3 m_offset;
    engine::Vec3 m_rotation;
    engine::Vec3 m_scale;
};

}  // namespace game
