/*
 * Forwards to the scene's own LoadScene, with the stored index unless the caller gives one.
 */
#include "screens/SceneLoader.h"

#include "engine/core/Scene.h"

namespace game {

void SceneLoader::LoadScene() { LoadScene(sceneId); }

void SceneLoader::LoadScene(std::int32_t sceneIndex) { GetScene().LoadScene(sceneIndex); }

}  // namespace game
