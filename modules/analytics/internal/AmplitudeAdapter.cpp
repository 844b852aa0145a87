/*
 * Passes events, user properties and revenue to the Amplitude client, which Initialize sets up
 * from the settings and keeps for later calls.
 */
#include "modules/analytics/internal/AmplitudeAdapter.h"

#include "engine/platform/TextForm.h"
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::Analytics {

// Before Initialize the client is looked up on each call; afterwards the kept pointer is used, so
// that client object must outlive the adapter's use of it.
IAmplitudeClient& AmplitudeAdapter::Client() {
    return m_amplitude ? *m_amplitude : ServiceClients::Amplitude();
}

void AmplitudeAdapter::Initialize(const AnalyticsModuleSettings& settings,
                                  const std::optional<std::string>& customUserId) {
    AnalyticsDebug::Log("Initialize Amplitude");
    m_amplitude = &ServiceClients::Amplitude();
    m_amplitude->SetLogging(settings.enableAmplitudeLogs);
    m_amplitude->Init(settings.amplitudeApiKey);
    // A missing or empty id leaves the client's user id untouched.
    if (customUserId && !customUserId->empty()) m_amplitude->SetUserId(*customUserId);
    // The settings say what to track, the client's options what to disable, hence each negation:
    // trackCity true gives disableCity false.
    m_amplitude->SetTrackingOptions({
        {"disableCity", !settings.trackCity},
        {"disableIPAddress", !settings.trackIPAddress},
        {"disableIDFV", !settings.trackIDFV},
        {"disableIDFA", !settings.trackIDFA},
        {"disableCountry", !settings.trackCountry},
        {"disableCarrier", !settings.trackCarrier},
        {"disableADID", !settings.trackAdvertisingId},
    });
}

void AmplitudeAdapter::TrackEvent(const std::string& eventName, const ParameterMap* eventData,
                                  const ParameterMap& userData, const std::string& insertId) {
    IAmplitudeClient& client = Client();
    // Cleared first so that a key absent from userData does not linger from an earlier event, and
    // set before the event is logged.
    client.ClearUserProperties();
    client.SetUserProperties(userData);
    client.LogEvent(eventName, eventData, insertId);
}

void AmplitudeAdapter::UploadEvents() { Client().UploadEvents(); }

void AmplitudeAdapter::TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUSD) {
    // Widening keeps the float's rounding: 0.99f arrives as about 0.99000001.
    Client().LogRevenue(itemId, quantity, static_cast<double>(priceInUSD));
    AnalyticsDebug::Log("TrackRevenue [" + itemId + "]:\nQuantity: " + engine::TextForm::Of(quantity) +
                        "\nPrice in USD: " + engine::TextForm::Of(priceInUSD));
}

}  // namespace MirelModules::Analytics
