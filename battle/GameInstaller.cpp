/*
 * Fills the container with what the game scene's parts resolve. The signal bus comes first, then
 * the behaviours looked up by type in the scene, and last the castles and bot settings handed over
 * through the setters. A missing piece throws at its own step, so the bindings made before it are
 * already in the container when the exception leaves.
 */
#include "battle/GameInstaller.h"

#include <stdexcept>
#include <string>

#include "battle/GameWorld.h"
#include "battle/LevelTimer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/di/TypeName.h"
#include "input/DrawPath.h"
#include "input/GameWorldBounds.h"
#include "input/UITouchDetector.h"
#include "screens/BotSettingsCollection.h"
#include "screens/SceneLoader.h"
#include "screens/UIViewsController.h"
#include "units/CastleComponent.h"
#include "units/UnitGroups.h"
#include "vocabulary/Signals.h"

namespace game {

namespace {

// The single behaviour of type T in the scene, inactive objects included.
template <typename T>
T& BindFromHierarchy(engine::Scene& scene, engine::di::Container& container) {
    T* found = scene.FindFirst<T>(true);
    // The exception carries the type's name, so a scene built without one of these behaviours is
    // reported here and not at some later resolve.
    if (found == nullptr) {
        throw engine::di::ResolveError("GameInstaller: the scene has no " + engine::di::TypeNameOf<T>());
    }
    return container.BindInstance<T>(found);
}

// Turns a pointer that a setter should have filled into a reference; null throws, with `what`
// naming the piece in the message.
template <typename T>
T& RequireSet(T* instance, const char* what) {
    if (instance == nullptr)
        throw std::invalid_argument(std::string("GameInstaller: ") + what + " is not set");
    return *instance;
}

}  // namespace

// Only stores the pointers, without owning them. Null is accepted here and refused when the
// bindings are made.
void GameInstaller::SetCastleComponents(CastleComponent* castleComponentBlue,
                                        CastleComponent* castleComponentRed) {
    m_castleComponentBlue = castleComponentBlue;
    m_castleComponentRed = castleComponentRed;
}

void GameInstaller::SetBotSettingsCollection(BotSettingsCollection* botSettingsCollection) {
    m_botSettingsCollection = botSettingsCollection;
}

void GameInstaller::Inject(engine::di::Container& container) { InstallBindings(container); }

void GameInstaller::DeclareSignals(engine::di::SignalBus& bus) {
    bus.DeclareSignal<WeaponShootSignal>();
    bus.DeclareSignal<ShipExplodeSignal>();
    bus.DeclareSignal<LevelStartedSignal>();
    bus.DeclareSignal<LevelFinishedSignal>();
    bus.DeclareSignal<SoldierDeathSignal>();
    bus.DeclareSignal<IconUnitSelectedSignal>();
    bus.DeclareSignal<TroopFormationSelectedPopupSignal>();
}

void GameInstaller::InstallBindings(engine::di::Container& container) {
    DeclareSignals(container.BindNew<engine::di::SignalBus>());

    engine::Scene& scene = GetScene();
    BindFromHierarchy<ShipsController>(scene, container);
    BindFromHierarchy<WeaponsController>(scene, container);
    BindFromHierarchy<CastlesController>(scene, container);
    BindFromHierarchy<SoldiersController>(scene, container);
    BindFromHierarchy<UIViewsController>(scene, container);
    BindFromHierarchy<SceneLoader>(scene, container);
    BindFromHierarchy<GameWorld>(scene, container);
    // The same object under its interface, so both types lead to one instance. It resolves the
    // binding made just above and has to stay below it.
    container.BindInstance<ILevel>(&container.Resolve<GameWorld>());
    BindFromHierarchy<LevelTimer>(scene, container);
    container.BindInstance<ADrawnPaths>(BindFromHierarchy<DrawPath>(scene, container));
    BindFromHierarchy<UITouchDetector>(scene, container);
    BindFromHierarchy<GameWorldBounds>(scene, container);
    // Both castles are checked before either is bound, so a missing red one leaves no blue binding
    // behind.
    CastleComponent& castleBlue = RequireSet(m_castleComponentBlue, "the blue castle");
    CastleComponent& castleRed = RequireSet(m_castleComponentRed, "the red castle");
    // Both bindings have the same type; only the id tells them apart.
    container.BindInstance<CastleComponent>(CASTLE_BLUE, &castleBlue);
    container.BindInstance<CastleComponent>(CASTLE_RED, &castleRed);
    // Their objects too, under the same ids, for the parts that need where a castle stands and
    // nothing of its behaviour.
    container.BindInstance<engine::SceneObject>(CASTLE_BLUE, &castleBlue.Owner());
    container.BindInstance<engine::SceneObject>(CASTLE_RED, &castleRed.Owner());
    container.BindInstance<BotSettingsCollection>(&RequireSet(m_botSettingsCollection, "the bot settings"));
}

}  // namespace game
