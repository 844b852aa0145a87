#include "battle/AnalyticsController.h"

#include "modules/analytics/AnalyticsModule.h"

namespace game {

AnalyticsController::AnalyticsController(engine::Scene& appScene) {
    using MirelModules::Analytics::AnalyticsModule;
    AnalyticsModule::SetScene(&appScene);
    // Not awaited on purpose: the game never waits for analytics.
    [[maybe_unused]] const engine::Task<> startup = AnalyticsModule::Initialize();
}

}  // namespace game
