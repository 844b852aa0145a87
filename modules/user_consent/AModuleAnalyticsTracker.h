#pragma once
// The base of a module's tracker: its record is stored under the module's name, and it needs no
// start-up work of its own.
#include <string>

#include "modules/analytics/framework/AScriptableTrackerOf.h"

namespace MirelModules::UserConsent {

template <typename T>
class AModuleAnalyticsTracker : public Analytics::AScriptableTrackerOf<T> {
public:
    std::string PrefsKey() const override { return ModuleName(); }
    // The name of the module; by default the name of the tracker asset.
    virtual std::string ModuleName() const { return this->Name(); }
    void Initialize() override {}
};

}  // namespace MirelModules::UserConsent
