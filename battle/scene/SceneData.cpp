/*
 * Loads the scene's four files with one DrawingReader, so that its list covers them all.
 */
#include "battle/scene/SceneData.h"

namespace game {

SceneData LoadSceneData() {
    DrawingReader drawings;
    SceneData data;
    // Effects come first, because the prefabs look up their bursts in them.
    data.effects = EffectsData::Read(engine::DataNode::Load(kEffectsFile), drawings);
    data.prefabs = PrefabData::Read(engine::DataNode::Load(kPrefabsFile), data.effects, drawings);
    data.battlefield = BattlefieldLayout::Read(engine::DataNode::Load(kBattlefieldFile), drawings);
    data.interface = InterfaceLayout::Read(engine::DataNode::Load(kInterfaceFile), drawings);
    data.drawings = drawings.All();
    return data;
}

}  // namespace game
