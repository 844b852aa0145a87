#pragma once
#include "modules/analytics/ServiceClients.h"

namespace MirelModules::Analytics {

// Starts the Facebook SDK; sends no events.
class FacebookAdapter {
public:
    void SetCollectAdvertiserID(bool collect);
    void Initialize(const AnalyticsModuleSettings& settings);
};

}  // namespace MirelModules::Analytics
