/*
 * Tests use these fakes in place of the real service clients and then read back what was recorded.
 * The Amplitude and Facebook fakes keep a list of call texts, so the order of calls can be checked
 * across methods, with larger arguments copied into separate fields. The Firebase and Adjust fakes
 * keep just the arguments. One holder object owns the four fakes and registers them with
 * ServiceClients, so code that looks its clients up there reaches the fakes while the holder
 * lives.
 */
#pragma once
// Service clients that record what the adapters hand them, installed for a test's lifetime.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "modules/analytics/ServiceClients.h"

namespace MirelModules::Analytics::testing {

struct FakeAmplitude final : IAmplitudeClient {
    std::vector<std::string> calls;
    std::map<std::string, bool> options;
    ParameterMap userProperties;
    // An event logged with a null data pointer is kept as nullopt, so a test can tell it from one
    // logged with an empty map. LogEvent adds one element here and one to insertIds, so equal
    // indexes belong to the same event.
    std::vector<std::pair<std::string, std::optional<ParameterMap>>> events;
    std::vector<std::string> insertIds;

    void SetLogging(bool enabled) override {
        calls.push_back(std::string("SetLogging ") + (enabled ? "on" : "off"));
    }
    void Init(const std::string& apiKey) override { calls.push_back("Init " + apiKey); }
    void SetUserId(const std::string& userId) override { calls.push_back("SetUserId " + userId); }
    void SetTrackingOptions(const std::map<std::string, bool>& o) override {
        calls.push_back("SetTrackingOptions");
        options = o;
    }
    void ClearUserProperties() override {
        calls.push_back("ClearUserProperties");
        userProperties.clear();
    }
    void SetUserProperties(const ParameterMap& properties) override {
        calls.push_back("SetUserProperties");
        userProperties = properties;
    }
    void LogEvent(const std::string& name, const ParameterMap* data, const std::string& insertId) override {
        calls.push_back("LogEvent " + name);
        insertIds.push_back(insertId);
        events.emplace_back(name, data ? std::optional<ParameterMap>(*data) : std::nullopt);
    }
    void UploadEvents() override { calls.push_back("UploadEvents"); }
    void LogRevenue(const std::string& productId, std::int32_t quantity, double price) override {
        // std::to_string writes a double with six decimals, so product "gems", quantity 2 and
        // price 4.99 are recorded as "LogRevenue gems 2 4.990000".
        calls.push_back("LogRevenue " + productId + " " + std::to_string(quantity) + " " +
                        std::to_string(price));
    }
};

struct FakeFirebase final : IFirebaseClient {
    // The test decides when and how the dependency check ends by completing this source; until
    // then the task handed out stays pending.
    engine::TaskCompletionSourceOf<FirebaseDependencyStatus> check;
    std::vector<std::pair<std::string, std::vector<FirebaseParameter>>> events;
    std::vector<std::string> insertIds;

    engine::Task<FirebaseDependencyStatus> CheckAndFixDependenciesAsync() override { return check.task(); }
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters,
                  const std::string& insertId) override {
        events.emplace_back(name, parameters);
        insertIds.push_back(insertId);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, parameters] : events) names.push_back(name);
        return names;
    }
};

struct FakeAdjust final : IAdjustClient {
    // Empty until Start is called, which lets a test check that it was not; a second Start
    // overwrites the first configuration.
    std::optional<AdjustConfig> config;
    std::vector<AdjustEvent> events;
    void Start(const AdjustConfig& c) override { config = c; }
    void TrackEvent(const AdjustEvent& event) override { events.push_back(event); }
};

struct FakeFacebook final : IFacebookClient {
    std::vector<std::string> calls;
    std::optional<FacebookInitOptions> options;
    void SetAutoLogAppEventsEnabled(bool enabled) override {
        calls.push_back(std::string("AutoLog ") + (enabled ? "on" : "off"));
    }
    void SetAdvertiserIDCollectionEnabled(bool enabled) override {
        calls.push_back(std::string("AdvertiserID ") + (enabled ? "on" : "off"));
    }
    void Init(const FacebookInitOptions& o) override {
        calls.push_back("Init");
        options = o;
    }
};

// The registered pointers lead to this object's own members, so it must stay in place while
// installed. The constructor body runs after the fakes are built and the destructor body before
// they are destroyed, so no pointer outlives its fake. Keep one at a time: destroying either of
// two would clear the registrations of both.
class InstalledFakeClients {
public:
    InstalledFakeClients() {
        ServiceClients::SetAmplitude(&amplitude);
        ServiceClients::SetFirebase(&firebase);
        ServiceClients::SetAdjust(&adjust);
        ServiceClients::SetFacebook(&facebook);
    }
    ~InstalledFakeClients() {
        ServiceClients::SetAmplitude(nullptr);
        ServiceClients::SetFirebase(nullptr);
        ServiceClients::SetAdjust(nullptr);
        ServiceClients::SetFacebook(nullptr);
    }
    FakeAmplitude amplitude;
    FakeFirebase firebase;
    FakeAdjust adjust;
    FakeFacebook facebook;
};

}  // namespace MirelModules::Analytics::testing
