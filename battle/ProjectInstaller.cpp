#include "battle/ProjectInstaller.h"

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

    // The analytics controller is bound here as well once the analytics module is part of the app:
    // constructing it starts the module, so it belongs to this once-per-run installer.
}

}  // namespace game
