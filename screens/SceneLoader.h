#pragma once
// Loads a scene by index, replacing the current one (the exit buttons of the end popups use it).
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

class SceneLoader final : public engine::Behaviour {
public:
    explicit SceneLoader(std::int32_t sceneIndex = 0) : sceneId(sceneIndex) {}

    void LoadScene();
    void LoadScene(std::int32_t sceneIndex);

    std::int32_t sceneId;
};

}  // namespace game
