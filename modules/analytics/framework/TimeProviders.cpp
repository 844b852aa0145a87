/*
 * Provides the one shared clock-backed time provider, built on first use.
 */
#include "modules/analytics/framework/TimeProviders.h"

namespace MirelModules::Analytics {

const UtcNowProvider& UtcNowProvider::Instance() {
    static const UtcNowProvider instance;
    return instance;
}

}  // namespace MirelModules::Analytics
