#pragma once
// The game scene's content as data: what the scene's files under resources/Scene/ say (see the
// README there). Read once at start-up; a file that does not say what is expected stops the start.
#include <string>
#include <vector>

#include "battle/scene/BattlefieldLayout.h"
#include "battle/scene/EffectsData.h"
#include "battle/scene/InterfaceLayout.h"
#include "battle/scene/PrefabData.h"

namespace game {

struct SceneData {
    EffectsData effects;
    PrefabData prefabs;
    BattlefieldLayout battlefield;
    InterfaceLayout interface;
    // Every drawing the files name, for loading them all up front.
    std::vector<std::string> drawings;
};

// The files' resource paths.
inline constexpr const char* kEffectsFile = "Scene/Effects.json";
inline constexpr const char* kPrefabsFile = "Scene/Prefabs.json";
inline constexpr const char* kBattlefieldFile = "Scene/Battlefield.json";
inline constexpr const char* kInterfaceFile = "Scene/Interface.json";

// Reads them through engine::Resources. Throws engine::DataError naming the file, the field and
// what was expected.
SceneData LoadSceneData();

}  // namespace game
