#pragma once
// Starts the analytics module for the app run. The app-wide installer makes exactly one, so the
// module starts once per run however often the game scene is loaded again.
namespace engine {
class Scene;
}

namespace game {

class AnalyticsController {
public:
    // Starts the module (no custom user id) in the app's scene without waiting for its start-up,
    // which runs alongside everything else and logs its own failures.
    explicit AnalyticsController(engine::Scene& appScene);
};

}  // namespace game
