#pragma once
// Runs web requests on a scene object of its own, which lives only while requests are in flight
// (or their completion is being handled) and belongs to the scene active when it was made.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/platform/WebRequest.h"

namespace engine {
class Scene;
}

namespace MirelModules::GameConfiguration {

// Hosts the request routines; the frame loop advances the transfers themselves.
class RequestRunner final : public engine::Behaviour {
public:
    void OnDestroy() override;
};

class WebRequestHelper {
public:
    using OnComplete = std::function<void(const engine::WebRequest&)>;
    static constexpr const char* OBJECT_NAME = "WebRequestHelper";

    // The scene the runner's object is created in (the app sets it at start-up). Requests started
    // without one are refused with std::logic_error.
    static void SetScene(engine::Scene* scene);

    // Sends the prepared request; onComplete (optional) gets it once it has finished. With
    // autoDispose the helper drops its reference to the request afterwards.
    static void StartWebRequest(std::shared_ptr<engine::WebRequest> request, OnComplete onComplete,
                                bool autoDispose);

    static RequestRunner* Runner();
    static std::int32_t RequestsInFlight();

    // Destroys the runner's object (at the end of the frame) when no request is in flight.
    static void TryDestroyRunner();
};

}  // namespace MirelModules::GameConfiguration
