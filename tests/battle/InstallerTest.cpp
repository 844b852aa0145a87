/*
 * Checks what the installers put into a loaded scene's container: the declared signals, the
 * scene's behaviours, the castles under their ids, and the interfaces that lead to the same
 * instances. Tests look things up with TryResolve, which gives null for a type that is not bound,
 * so absence can be checked as well as presence. The bus and the scene bindings belong to one
 * load, while the configuration is shared by successive loads, so references taken from a scene
 * should be fetched again after Load().
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/di/SignalBus.h"
#include "engine/platform/Log.h"
#include "input/DrawPath.h"
#include "input/GameWorldBounds.h"
#include "input/UITouchDetector.h"
#include "screens/SceneLoader.h"
#include "tests/battle/BattleScene.h"
#include "units/UnitGroups.h"

namespace game::testing {
namespace {

using MirelModules::GameConfiguration::Config;

TEST(GameInstaller, DeclaresTheSevenSignalsAndNoOthers) {
    BattleScene scene;
    scene.Load();
    auto& bus = scene.Bus();
    EXPECT_TRUE(bus.IsDeclared<WeaponShootSignal>());
    EXPECT_TRUE(bus.IsDeclared<ShipExplodeSignal>());
    EXPECT_TRUE(bus.IsDeclared<LevelStartedSignal>());
    EXPECT_TRUE(bus.IsDeclared<LevelFinishedSignal>());
    EXPECT_TRUE(bus.IsDeclared<SoldierDeathSignal>());
    EXPECT_TRUE(bus.IsDeclared<IconUnitSelectedSignal>());
    EXPECT_TRUE(bus.IsDeclared<TroopFormationSelectedPopupSignal>());
    EXPECT_FALSE(bus.IsDeclared<CastleExplodeSignal>());
    EXPECT_FALSE(bus.IsDeclared<ProjectileCollisionSignal>());
    // Firing a signal that was never declared throws instead of being silently dropped, so a
    // missing declaration shows up at the first use.
    EXPECT_THROW(bus.Fire(ProjectileCollisionSignal{}), std::logic_error);
}

TEST(GameInstaller, BindsTheSceneBehavioursAndTheCastlesByTheirIds) {
    BattleScene scene;
    scene.Load();
    auto& container = scene.Scene().Container();
    EXPECT_NE(container.TryResolve<ShipsController>(), nullptr);
    EXPECT_NE(container.TryResolve<WeaponsController>(), nullptr);
    EXPECT_NE(container.TryResolve<CastlesController>(), nullptr);
    EXPECT_NE(container.TryResolve<SoldiersController>(), nullptr);
    EXPECT_NE(container.TryResolve<UIViewsController>(), nullptr);
    EXPECT_NE(container.TryResolve<SceneLoader>(), nullptr);
    EXPECT_NE(container.TryResolve<GameWorld>(), nullptr);
    EXPECT_NE(container.TryResolve<LevelTimer>(), nullptr);
    EXPECT_NE(container.TryResolve<DrawPath>(), nullptr);
    EXPECT_NE(container.TryResolve<UITouchDetector>(), nullptr);
    EXPECT_NE(container.TryResolve<GameWorldBounds>(), nullptr);
    EXPECT_NE(container.TryResolve<BotSettingsCollection>(), nullptr);
    EXPECT_EQ(container.TryResolve<ProjectilesController>(), nullptr);

    // The red castle comes first in the scene; the ids still name the right ones.
    EXPECT_EQ(scene.CastleBlue().Castle()->TeamSide(), ETeamSide::Down);
    EXPECT_EQ(scene.CastleRed().Castle()->TeamSide(), ETeamSide::Up);
    // There are two castles, so a lookup without an id has no single answer and finds nothing.
    EXPECT_EQ(container.TryResolve<CastleComponent>(), nullptr) << "a castle must always be asked for by id";

    // The lower folders' views of the same instances.
    EXPECT_EQ(container.TryResolve<ILevel>(), static_cast<ILevel*>(container.TryResolve<GameWorld>()));
    // Comparing addresses proves that the interface is another view of the one DrawPath and not a
    // second object.
    EXPECT_EQ(container.TryResolve<ADrawnPaths>(),
              static_cast<ADrawnPaths*>(container.TryResolve<DrawPath>()));
    EXPECT_EQ(container.TryResolve<engine::SceneObject>(CASTLE_BLUE), &scene.CastleBlue().Owner());
    EXPECT_EQ(container.TryResolve<engine::SceneObject>(CASTLE_RED), &scene.CastleRed().Owner());
}

TEST(GameInstaller, ASceneWithoutOneOfItsBehavioursFailsWithItsName) {
    BattleScene scene;
    scene.withTouchDetector = false;
    // The capture has to exist before Load(), since the message is written during the load.
    engine::LogCapture log;
    EXPECT_NO_THROW(scene.Load()) << "a broken scene is logged, not a crash";
    EXPECT_TRUE(log.HasFragment("GameInstaller: the scene has no game::UITouchDetector"));
}

TEST(GameInstaller, EveryLoadMakesANewBusAndKeepsTheAppWideConfig) {
    BattleScene scene;
    scene.Load();
    auto* config = &scene.Scene().Container().Resolve<Config>();
    // Adds formations to the first level, so that the second load has something to clear away.
    scene.Bus().Fire(TroopFormationSelectedPopupSignal{0});
    // Serves as the baseline for the next load. If listeners of the old scene were still counted,
    // the number after the reload would be higher.
    const auto listenersOfOneLevel = scene.Bus().SubscriberCount<LevelStartedSignal>();
    ASSERT_GT(listenersOfOneLevel, 0u);

    scene.Load();

    EXPECT_EQ(&scene.Scene().Container().Resolve<Config>(), config);
    EXPECT_EQ(scene.Bus().SubscriberCount<LevelStartedSignal>(), listenersOfOneLevel)
        << "only the new scene's behaviours listen";
    EXPECT_TRUE(scene.Spawned("FormationBlue0").empty()) << "the old level's formations are gone";
    EXPECT_EQ(scene.World().LevelStatus(), GameWorld::ELevelStatus::Initial);
}

}  // namespace
}  // namespace game::testing
