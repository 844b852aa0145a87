#include "battle/ProjectInstaller.h"

#include "battle/AnalyticsController.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "modules/game_configuration/Config.h"

namespace game {

void ProjectInstaller::Inject(engine::di::Container& container) { InstallBindings(container); }

void ProjectInstaller::InstallBindings(engine::di::Container& container) {
    using MirelModules::GameConfiguration::Config;
    auto* config = Owner().GetBehaviourInChildren<Config>(true);
    if (config == nullptr) {
        throw engine::di::ResolveError("ProjectInstaller: the app-wide object has no Config");
    }
    container.BindInstance<Config>(config);

    // Making the controller starts the analytics module: this installer runs once per app run, so
    // the module starts once, not at every load of the game scene.
    container.BindNew<AnalyticsController>(Owner().GetScene());
}

}  // namespace game
