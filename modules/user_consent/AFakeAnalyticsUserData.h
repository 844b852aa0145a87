#pragma once
// A stand-in with the surface of a tracker's record that never stores anything.
#include <string>

#include "modules/analytics/framework/ParameterMap.h"

namespace MirelModules::UserConsent {

class AFakeAnalyticsUserData {
public:
    virtual ~AFakeAnalyticsUserData() = default;

    std::string prefsKey;

    virtual void InitializeUserData() = 0;
    virtual bool IsValid() const = 0;
    virtual void Populate(Analytics::ParameterMap& dictionary) const = 0;
    void Save() const {}
};

}  // namespace MirelModules::UserConsent
