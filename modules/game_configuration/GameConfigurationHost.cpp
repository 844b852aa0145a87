/*
 * Ties one host loop entry, shared by all calls, to the web request helper: joining gives the
 * helper its scene, stepping advances the loop, and leaving takes the scene away.
 */
#include "modules/game_configuration/GameConfigurationHost.h"

#include "modules/game_configuration/WebRequestHelper.h"

namespace MirelModules::GameConfiguration {

namespace {
engine::HostLoopEntry s_entry;
}  // namespace

void GameConfigurationHost::Initialize(const engine::HostOptions& options) {
    if (s_entry.Joined()) return;
    WebRequestHelper::SetScene(&s_entry.Join(options).GetScene());
}

bool GameConfigurationHost::IsInitialized() { return s_entry.Joined(); }

void GameConfigurationHost::Step() { s_entry.Step(); }

bool GameConfigurationHost::Shutdown(double timeLimitSeconds) {
    if (!s_entry.Joined()) return true;
    const bool ended =
        s_entry.RunUntil([] { return WebRequestHelper::RequestsInFlight() == 0; }, timeLimitSeconds);
    // The helper keeps a bare pointer to the loop's scene, so it is cleared before the loop is
    // left.
    WebRequestHelper::SetScene(nullptr);
    s_entry.Leave();
    return ended;
}

}  // namespace MirelModules::GameConfiguration
