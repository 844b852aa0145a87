/*
 * Picks a consent area by name, points the popup flow at the given scene and hands back the flow's
 * task.
 */
#include "modules/user_consent/ConsentPreview.h"

#include <stdexcept>
#include <string>

#include "modules/analytics/framework/LogChannels.h"
#include "modules/user_consent/ConsentPopupScene.h"
#include "modules/user_consent/UserConsentModule.h"

namespace MirelModules::UserConsent {

engine::Task<void> ShowConsentPopupForPreview(engine::Scene& scene, std::string_view which) {
    AConsentArea* area = nullptr;
    if (which == "legal") {
        area = &UserConsentModule::LegalTerms();
        // Only logs: the call below still runs and returns a finished task.
        if (area->Consent()) {
            Analytics::UserConsentDebug::Log("Legal Terms are accepted already: there is no popup to show.");
        }
    } else if (which == "ads") {
        area = &UserConsentModule::PersonalizedAds();
    } else {
        throw std::invalid_argument("Unknown consent popup \"" + std::string(which) +
                                    "\": use legal or ads.");
    }
    // Set before the flow, which looks the scene up, and left set when the popup closes.
    SetConsentPopupScene(&scene);
    return area->ShowPopupAsync();
}

}  // namespace MirelModules::UserConsent
