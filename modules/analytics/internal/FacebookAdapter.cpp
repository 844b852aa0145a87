/*
 * Passes the module's settings on to the Facebook client. Automatic event logging is switched on
 * before Init is called with the app id. SetCollectAdvertiserID goes straight to the client and
 * does not look at enableFacebook.
 */
#include "modules/analytics/internal/FacebookAdapter.h"

#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::Analytics {

void FacebookAdapter::SetCollectAdvertiserID(bool collect) {
    ServiceClients::Facebook().SetAdvertiserIDCollectionEnabled(collect);
}

void FacebookAdapter::Initialize(const AnalyticsModuleSettings& settings) {
    if (!settings.enableFacebook) {
        AnalyticsDebug::Log("Skipping Facebook Initialization");
        return;
    }
    AnalyticsDebug::Log("Initialize Facebook");
    IFacebookClient& client = ServiceClients::Facebook();
    client.SetAutoLogAppEventsEnabled(true);
    FacebookInitOptions options;
    options.appId = settings.facebookAppId;
    client.Init(options);
}

}  // namespace MirelModules::Analytics
