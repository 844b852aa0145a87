#pragma once
// Runs web requests with a scene object of its own, which lives only while requests are in flight
// (or their completion is being handled) and belongs to the scene active when it was made.
// Every request started here ends with its completion called once: answered, failed, or failed
// because its scene was unloaded or there was no scene to run it in.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/platform/WebRequest.h"

namespace engine {
class Scene;
}

namespace MirelModules::GameConfiguration {

// Marks the requests in flight on its scene object; destroyed with its scene, it fails them.
class RequestRunner final : public engine::Behaviour {
public:
    void OnDestroy() override;
};

class WebRequestHelper {
public:
    using OnComplete = std::function<void(const engine::WebRequest&)>;
    static constexpr const char* OBJECT_NAME = "WebRequestHelper";
    // The error texts of requests that could not run to their end.
    static constexpr const char* NO_SCENE_ERROR = "no scene to run web requests in";
    static constexpr const char* SCENE_UNLOADED_ERROR = "request abandoned: its scene was unloaded";

    // The scene the runner's object is created in (the app sets it at start-up).
    static void SetScene(engine::Scene* scene);

    // Sends the prepared request; onComplete (optional) gets it once it has finished. Without a
    // scene the request is not sent: it fails at once with NO_SCENE_ERROR and onComplete is called
    // before this returns. With autoDispose the helper keeps no reference to the request afterwards.
    static void StartWebRequest(std::shared_ptr<engine::WebRequest> request, OnComplete onComplete,
                                bool autoDispose);

    static RequestRunner* Runner();
    static std::int32_t RequestsInFlight();

    // Destroys the runner's object (at the end of the frame) when no request is in flight.
    static void TryDestroyRunner();
};

}  // namespace MirelModules::GameConfiguration
