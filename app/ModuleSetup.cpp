#include "app/ModuleSetup.h"

#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/game_configuration/GameConfigurationTracker.h"
#include "modules/user_consent/UserConsentTracker.h"
#include "modules/user_consent/popups/ConsentPopupTemplates.h"

namespace game {

void SetUpModules(const std::string& dataDir) {
    // The analytics settings name their trackers; each module registers the ones it ships.
    MirelModules::Analytics::AnalyticsModuleTracker::Register();
    MirelModules::UserConsent::UserConsentTracker::Register();
    MirelModules::GameConfiguration::GameConfigurationTracker::Register();
    MirelModules::UserConsent::UseBuiltInConsentPopups();
    MirelModules::Analytics::SetDataDirectory(dataDir);
}

}  // namespace game
