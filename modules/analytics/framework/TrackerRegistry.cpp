/*
 * Keeps two process-wide tables keyed by asset name, one of factories and one of the trackers they
 * made, both guarded by one mutex. Get turns a registered factory into a shared instance on the
 * first lookup; later lookups return that instance without consulting the factory. Unregister
 * drops both entries for a name, while ForgetInstances leaves the factories in place.
 */
#include "modules/analytics/framework/TrackerRegistry.h"

#include <map>
#include <mutex>

namespace MirelModules::Analytics {

namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, TrackerRegistry::Factory, std::less<>> factories;
    std::map<std::string, std::shared_ptr<AScriptableTracker>, std::less<>> instances;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void TrackerRegistry::Register(std::string assetName, Factory factory) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.factories[std::move(assetName)] = std::move(factory);
}

void TrackerRegistry::Unregister(std::string_view assetName) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (auto it = registry.factories.find(assetName); it != registry.factories.end())
        registry.factories.erase(it);
    // Callers that already hold the tracker keep it alive through their own shared_ptr.
    if (auto it = registry.instances.find(assetName); it != registry.instances.end())
        registry.instances.erase(it);
}

bool TrackerRegistry::IsRegistered(std::string_view assetName) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.factories.find(assetName) != registry.factories.end();
}

std::shared_ptr<AScriptableTracker> TrackerRegistry::Get(std::string_view assetName) {
    auto& registry = TheRegistry();
    Factory factory;
    {
        std::lock_guard lock(registry.mutex);
        if (auto it = registry.instances.find(assetName); it != registry.instances.end()) return it->second;
        auto it = registry.factories.find(assetName);
        if (it == registry.factories.end()) return nullptr;
        // Copied, so the call below stays valid if the entry is replaced or erased once the lock
        // is released.
        factory = it->second;
    }
    // The factory runs unlocked: a tracker may itself look up other assets while it is made.
    std::shared_ptr<AScriptableTracker> tracker = factory ? factory() : nullptr;
    // Nothing is stored for a null result, so the next Get runs the factory again.
    if (!tracker) return nullptr;
    // Named before it enters the table, so other threads never get it from there unnamed.
    tracker->SetName(std::string(assetName));
    std::lock_guard lock(registry.mutex);
    // A concurrent first reference that got here first keeps its object.
    return registry.instances.emplace(std::string(assetName), tracker).first->second;
}

std::vector<std::string> TrackerRegistry::RegisteredNames() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<std::string> names;
    names.reserve(registry.factories.size());
    for (const auto& [name, factory] : registry.factories) names.push_back(name);
    return names;
}

void TrackerRegistry::ForgetInstances() {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.instances.clear();
}

}  // namespace MirelModules::Analytics
