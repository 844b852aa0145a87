#pragma once
// Creates the tracker assets that settings refer to by name. Each module registers the trackers it
// ships from its own library (the app calls the modules' registration functions at start-up);
// a tracker is created on its first reference and the same object serves every later reference
// for the rest of the run, as an authored asset would.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modules/analytics/framework/AScriptableTracker.h"

namespace MirelModules::Analytics {

class TrackerRegistry {
public:
    using Factory = std::function<std::shared_ptr<AScriptableTracker>()>;

    // Registering a name again replaces its factory (a tracker already created stays in use).
    static void Register(std::string assetName, Factory factory);
    static void Unregister(std::string_view assetName);
    static bool IsRegistered(std::string_view assetName);

    // The one tracker of that asset, created on first use and named after it; nullptr when no
    // factory is registered under the name or the factory made none.
    static std::shared_ptr<AScriptableTracker> Get(std::string_view assetName);

    static std::vector<std::string> RegisteredNames();

    // Forgets the trackers created so far, so the next reference makes new ones (tests).
    static void ForgetInstances();
};

}  // namespace MirelModules::Analytics
