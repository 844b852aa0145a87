#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "modules/analytics/ServiceClients.h"

namespace MirelModules::Analytics {

// Hands AMPLITUDE events (with the complete user properties) and all revenue to Amplitude.
class AmplitudeAdapter {
public:
    void Initialize(const AnalyticsModuleSettings& settings, const std::optional<std::string>& customUserId);
    // Every event replaces all earlier user properties. eventData may be nullptr.
    void TrackEvent(const std::string& eventName, const ParameterMap* eventData, const ParameterMap& userData,
                    const std::string& insertId = {});
    void UploadEvents();
    void TrackRevenue(const std::string& itemId, std::int32_t quantity, float priceInUSD);

private:
    IAmplitudeClient& Client();
    IAmplitudeClient* m_amplitude = nullptr;
};

}  // namespace MirelModules::Analytics
