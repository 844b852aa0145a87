#include "modules/game_configuration/WebRequestHelper.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::GameConfiguration {

using MirelModules::Analytics::GameConfigDebug;

namespace {

engine::Scene* s_scene = nullptr;
RequestRunner* s_runner = nullptr;
std::int32_t s_requestsInFlight = 0;
// The requests started here and not finished, so a runner that goes with its scene can end them.
std::vector<std::weak_ptr<engine::WebRequest>> s_requests;

void Forget(const engine::WebRequest& request) {
    std::erase_if(s_requests, [&](const auto& weak) {
        const auto live = weak.lock();
        return !live || live.get() == &request;
    });
}

}  // namespace

void RequestRunner::OnDestroy() {
    if (s_runner != this) return;
    s_runner = nullptr;
    // Destroyed with its scene while requests were in flight: they fail, and their completions run
    // in the next poll (outside the scene's tear-down), so no caller waits forever.
    for (const auto& weak : std::exchange(s_requests, {})) {
        if (const auto request = weak.lock()) request->Fail(WebRequestHelper::SCENE_UNLOADED_ERROR);
    }
}

void WebRequestHelper::SetScene(engine::Scene* scene) { s_scene = scene; }

RequestRunner* WebRequestHelper::Runner() { return s_runner; }

std::int32_t WebRequestHelper::RequestsInFlight() { return s_requestsInFlight; }

void WebRequestHelper::StartWebRequest(std::shared_ptr<engine::WebRequest> request, OnComplete onComplete,
                                       bool autoDispose) {
    if (!request) throw std::invalid_argument("WebRequestHelper: no request to start");
    if (s_runner == nullptr) {
        if (s_scene == nullptr) {
            GameConfigDebug::LogError(std::string("SendRequest :: url: ") + request->Url() +
                                      " :: " + NO_SCENE_ERROR);
            request->Fail(NO_SCENE_ERROR);
            if (onComplete) onComplete(*request);
            return;
        }
        s_runner = &s_scene->CreateObject(OBJECT_NAME).AddBehaviour<RequestRunner>();
    }
    GameConfigDebug::Log("SendRequest :: url: " + request->Url());
    ++s_requestsInFlight;
    s_requests.push_back(request);
    // A request kept by its caller (no autoDispose) is the caller's to drop; the helper holds none.
    (void)autoDispose;
    request->Send([onComplete = std::move(onComplete)](const engine::WebRequest& done) {
        if (s_requestsInFlight > 0) --s_requestsInFlight;
        Forget(done);
        if (onComplete) onComplete(done);
        WebRequestHelper::TryDestroyRunner();
    });
}

void WebRequestHelper::TryDestroyRunner() {
    if (s_requestsInFlight > 0 || s_runner == nullptr || s_scene == nullptr) return;
    RequestRunner* runner = s_runner;
    s_runner = nullptr;
    s_scene->Destroy(runner->Owner());
}

}  // namespace MirelModules::GameConfiguration
