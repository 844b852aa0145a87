#pragma once
// Hands FIREBASE events to Firebase Analytics, holding them until the SDK's dependency check has
// reported: available sends the held events in order, unavailable drops them and every later one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/analytics/ServiceClients.h"

namespace MirelModules::Analytics {

struct FirebaseEventCache {
    std::string eventName;
    std::vector<FirebaseParameter> parameters;
    std::string insertId;
};

class FirebaseAdapter {
public:
    FirebaseAdapter();
    void Initialize(const AnalyticsModuleSettings& settings);
    // eventData may be nullptr.
    void TrackEvent(const std::string& eventName, const ParameterMap* eventData,
                    const std::string& insertId = {});

    // One parameter per entry: spaces in names become "_"; none is the null marker text; a value
    // whose text form reads as a number is sent as that number, anything else as text.
    static std::vector<FirebaseParameter> ConvertParameters(const ParameterMap& eventData);

    // The class-wide state is decided once per run; tests start each run afresh.
    static void ResetClassState();
    static bool IsEnabled();
    static std::optional<bool> HasDependenciesOk();

private:
    struct Held {
        std::vector<FirebaseEventCache> events;
    };
    static engine::Task<> AwaitDependencies(engine::Task<FirebaseDependencyStatus> check,
                                            std::shared_ptr<Held> held);

    std::shared_ptr<Held> m_eventsToTrack;
    const std::vector<FirebaseParameter> m_firebaseEmptyList;
    engine::Task<> m_dependencyCheck;
};

}  // namespace MirelModules::Analytics
