// A soldier costs the frame loop nothing per frame: none of the behaviours a formation is built
// from overrides a per-frame hook, so a battle's hundreds of soldiers are never walked for them.
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "tests/units/troops/TroopsScene.h"

namespace troops_test {
namespace {

TEST(SoldierFrameHooks, NoBehaviourOfAFormationIsWalkedPerFrame) {
    TroopsScene scene;
    scene.Load();
    scene.SpawnFormations();
    for (const game::ETeamSide side : {game::ETeamSide::Down, game::ETeamSide::Up}) {
        ASSERT_NE(scene.Formation(side), nullptr);
        const auto& root = scene.Formation(side)->Owner();
        const auto behaviours = root.GetBehavioursInChildren<engine::Behaviour>(true);
        ASSERT_GE(behaviours.size(), 1u + 5u * scene.Soldiers(side).size());
        for (const engine::Behaviour* behaviour : behaviours) {
            EXPECT_EQ(behaviour->Hooks(), (engine::FrameHooks{false, false, false}))
                << typeid(*behaviour).name() << " on " << behaviour->Owner().Name();
        }
    }
}

}  // namespace
}  // namespace troops_test
