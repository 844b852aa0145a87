#include "modules/game_configuration/WebRequestHelper.h"

#include <stdexcept>

#include "engine/async/Awaitables.h"
#include "engine/core/Scene.h"
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::GameConfiguration {

using MirelModules::Analytics::GameConfigDebug;

namespace {

engine::Scene* s_scene = nullptr;
RequestRunner* s_runner = nullptr;
std::int32_t s_requestsInFlight = 0;

engine::Routine RequestRoutine(std::shared_ptr<engine::WebRequest> request,
                               WebRequestHelper::OnComplete onComplete, bool autoDispose) {
    GameConfigDebug::Log("SendRequest :: url: " + request->Url());
    ++s_requestsInFlight;
    auto finished = std::make_shared<bool>(false);
    request->Send([finished](const engine::WebRequest&) { *finished = true; });
    // Named first: GCC before 13 destroys a capturing lambda written inside co_await twice.
    auto untilFinished = engine::WaitUntil([finished] { return *finished; });
    co_await untilFinished;

    --s_requestsInFlight;
    if (onComplete) onComplete(*request);
    if (autoDispose) request.reset();
    WebRequestHelper::TryDestroyRunner();
}

}  // namespace

void RequestRunner::OnDestroy() {
    // Destroyed with its scene while requests were in flight: those requests end with it.
    if (s_runner == this) {
        s_runner = nullptr;
        s_requestsInFlight = 0;
    }
}

void WebRequestHelper::SetScene(engine::Scene* scene) { s_scene = scene; }

RequestRunner* WebRequestHelper::Runner() { return s_runner; }

std::int32_t WebRequestHelper::RequestsInFlight() { return s_requestsInFlight; }

void WebRequestHelper::StartWebRequest(std::shared_ptr<engine::WebRequest> request, OnComplete onComplete,
                                       bool autoDispose) {
    if (!request) throw std::invalid_argument("WebRequestHelper: no request to start");
    if (s_runner == nullptr) {
        if (s_scene == nullptr)
            throw std::logic_error("WebRequestHelper: no scene set (call WebRequestHelper::SetScene)");
        s_runner = &s_scene->CreateObject(OBJECT_NAME).AddBehaviour<RequestRunner>();
    }
    s_runner->StartRoutine(RequestRoutine(std::move(request), std::move(onComplete), autoDispose));
}

void WebRequestHelper::TryDestroyRunner() {
    if (s_requestsInFlight > 0 || s_runner == nullptr || s_scene == nullptr) return;
    RequestRunner* runner = s_runner;
    s_runner = nullptr;
    s_scene->Destroy(runner->Owner());
}

}  // namespace MirelModules::GameConfiguration
