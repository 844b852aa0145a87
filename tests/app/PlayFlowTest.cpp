// The match as a player meets it, on the authored scene: what reaches a castle, how the bot keeps
// firing, what the popups do when they go.
#include <gtest/gtest.h>

#include "vocabulary/Signals.h"
#include "engine/di/SignalBus.h"
#include "tests/app/MatchDriver.h"
#include "units/CastleComponent.h"
#include "units/SoldierComponent.h"
#include "units/weapons/WeaponComponent.h"

namespace game {
namespace {

using testing::Match;
using Status = GameWorld::ELevelStatus;

SoldierComponent* FirstLiving(engine::Scene& scene, ETeamSide side) {
    for (SoldierComponent* soldier : scene.FindAll<SoldierComponent>()) {
        if (!soldier->WasDied() && soldier->Soldier()->TeamSide() == side) return soldier;
    }
    return nullptr;
}

CastleComponent& CastleOf(engine::Scene& scene, ETeamSide side) {
    for (CastleComponent* castle : scene.FindAll<CastleComponent>()) {
        if (castle->Castle()->TeamSide() == side) return *castle;
    }
    throw std::logic_error("no castle");
}

TEST(PlayFlowCastles, AnEnemySoldierThatReachesACastleDiesThereAndBringsItDown) {
    struct Case {
        ETeamSide soldierSide;
        ETeamSide castleSide;
        bool victory;
    };
    for (const Case c : {Case{ETeamSide::Up, ETeamSide::Down, false}, Case{ETeamSide::Down, ETeamSide::Up, true}}) {
        Match m(testing::MatchConfig(), "castle-reached");
        m.ToBattle();
        SoldierComponent* soldier = FirstLiving(m.Scene(), c.soldierSide);
        ASSERT_NE(soldier, nullptr);
        CastleComponent& castle = CastleOf(m.Scene(), c.castleSide);
        const float towardsField = c.castleSide == ETeamSide::Down ? 0.7f : -0.7f;
        const engine::Vec3 at = castle.Owner().Position();
        soldier->Owner().SetPosition({at.x, at.y + towardsField, 0.0f});
        m.RunFor(0.1);

        EXPECT_TRUE(castle.IsDestroyed());
        EXPECT_TRUE(soldier->WasDied()) << "the enemy soldier dies at the castle it reached";
        EXPECT_EQ(m.Status(), Status::LevelFinished);
        ASSERT_TRUE(m.RunUntil([&] {
            return m.PopupShown(c.victory ? UIViewsController::VictoryPopupName
                                          : UIViewsController::DefeatPopupName);
        },
                               3.0));
    }
}

TEST(PlayFlowBot, TheRedWeaponsKeepFiringAtTheBlueTroop) {
    Match m(testing::MatchConfig(), "bot-target");
    m.ToBattle();
    int shots = 0;
    auto counting = m.Scene().Container().Resolve<engine::di::SignalBus>().Connect<WeaponShootSignal>(
        [&shots](const WeaponShootSignal&) { ++shots; });
    for (WeaponComponent* weapon : m.Scene().FindAll<WeaponComponent>()) {
        if (weapon->TeamSide() != ETeamSide::Up) continue;
        ASSERT_NE(weapon->BotTarget(), nullptr) << weapon->Owner().Name() << " has no target";
        EXPECT_NE(weapon->BotTarget()->Name().find("Blue"), std::string::npos);
    }
    // No player input: every shot is the bot's. Ballista every 2.6 s, catapult every 4.1 s.
    m.RunFor(9.0);
    EXPECT_GE(shots, 4) << "the bot goes on firing after its first shots";
}

}  // namespace
}  // namespace game
