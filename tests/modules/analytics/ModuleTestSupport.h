#pragma once
// Fixtures of the module tests: app runs on virtual time over one preferences store, a probe
// tracker the test drives, settings written per test, and a controllable advertising identifier.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeServiceClients.h"
#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/AnalyticsModule.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/framework/AScriptableTrackerOf.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/analytics/framework/UserDataLoader.h"
#include "modules/analytics/internal/FirebaseAdapter.h"
#include "modules/user_consent/AdvertisingIdRequest.h"
#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentTracker.h"

namespace MirelModules::Analytics::testing {

// A record with one property the test changes between events; an empty stage adds none.
class ProbeUserData final : public AUserData {
public:
    std::string stage = "first";
    void InitializeUserData() override {}
    bool IsValid() const override { return true; }
    void Populate(ParameterMap& dictionary) const override {
        if (!stage.empty()) dictionary["probe_stage"] = stage;
    }
    void VisitFields(FieldVisitor& fields) override {
        AUserData::VisitFields(fields);
        fields.Field("stage", stage);
    }
};

// A tracker that raises what the test tells it to and records the hooks the module calls.
class ProbeTracker final : public AScriptableTrackerOf<ProbeUserData> {
public:
    static constexpr const char* ASSET_NAME = "ProbeTracker";
    std::string PrefsKey() const override { return "Probe_UserData"; }
    std::int32_t ExecutionOrder() const override { return 5; }
    void Initialize() override { ++initializeCalls; }
    void OnAppPauseChanged(bool paused) override { pauseChanges.push_back(paused); }

    void Raise(const std::string& name, ETrackingEndpoint endPoint = ETrackingEndpoint::AMPLITUDE,
               std::optional<ParameterMap> data = std::nullopt) {
        TrackEvent(name, data ? &*data : nullptr, endPoint);
    }
    void Revenue(const std::string& itemId, std::int32_t quantity, float price) {
        TrackRevenue(itemId, quantity, price);
    }

    int initializeCalls = 0;
    std::vector<bool> pauseChanges;
};

// An Amplitude client that keeps, for every event, the user properties it was sent with.
struct SentEvent {
    std::string name;
    std::optional<ParameterMap> eventData;
    ParameterMap userProperties;
    std::string insertId;
};

struct RecordingAmplitude final : IAmplitudeClient {
    std::vector<std::string> calls;
    std::vector<SentEvent> events;
    ParameterMap current;

    void SetLogging(bool enabled) override {
        calls.push_back(std::string("SetLogging ") + (enabled ? "on" : "off"));
    }
    void Init(const std::string& apiKey) override { calls.push_back("Init " + apiKey); }
    void SetUserId(const std::string& userId) override { calls.push_back("SetUserId " + userId); }
    void SetTrackingOptions(const std::map<std::string, bool>&) override {
        calls.push_back("SetTrackingOptions");
    }
    void ClearUserProperties() override { current.clear(); }
    void SetUserProperties(const ParameterMap& properties) override { current = properties; }
    void LogEvent(const std::string& name, const ParameterMap* data, const std::string& insertId) override {
        events.push_back({name, data ? std::optional<ParameterMap>(*data) : std::nullopt, current, insertId});
    }
    void UploadEvents() override { calls.push_back("UploadEvents"); }
    void LogRevenue(const std::string& productId, std::int32_t quantity, double price) override {
        calls.push_back("LogRevenue " + productId + " " + std::to_string(quantity) + " " +
                        std::to_string(price));
    }
    void DropPendingEvents() override { calls.push_back("DropPendingEvents"); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event.name);
        return names;
    }
};

// The text form of a property, whether it was kept typed or came back from the queue as text.
inline std::string PropertyText(const SentEvent& event, const std::string& key) {
    auto it = event.userProperties.find(key);
    return it == event.userProperties.end() ? std::string("<missing>") : ParameterText(it->second);
}

// Settings with the given trackers; Firebase on, so all three endpoints reach a client.
inline std::string SettingsJson(
    const std::string& trackers = R"(["AnalyticsModuleTracker", "UserConsentTracker", "ProbeTracker"])",
    double maxWaitForInstallParameters = 5) {
    return R"({"maxSessionPauseTime": 300, "amplitudeApiKey": "key", "enableFirebaseAndroid": true,
               "enableAdjust": true, "adjustAndroidAppToken": "token", "maxWaitForInstallParameters": )" +
           std::to_string(maxWaitForInstallParameters) + R"(, "trackers": )" + trackers + "}";
}

// An advertising identifier that answers when the test says so.
class HeldAdvertisingId {
public:
    HeldAdvertisingId()
        : m_request([this](UserConsent::AdvertisingIdCallback callback) {
              m_callback = std::move(callback);
              return true;
          }) {}
    bool Requested() const { return static_cast<bool>(m_callback); }
    void Answer(const std::string& id) { m_callback(id, true, std::nullopt); }

private:
    UserConsent::AdvertisingIdCallback m_callback;
    UserConsent::ScopedAdvertisingIdRequest m_request;
};

// What lives for a whole test: one store, the resources, the fake clients, the device, the log.
class ModuleEnvironment : public ::testing::Test {
protected:
    ModuleEnvironment() {
        UseSettings(SettingsJson());
        engine::MainThread::BindToCurrentThread();
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
        engine::DeviceInfo device;
        device.productName = "Siegepath";
        device.appVersion = "1.0.0";
        device.deviceId = "device-1";
        m_previousDevice = engine::Device();
        engine::SetDevice(device);
        AnalyticsModuleTracker::Register();
        UserConsent::UserConsentTracker::Register();
        TrackerRegistry::Register(ProbeTracker::ASSET_NAME, [] { return std::make_shared<ProbeTracker>(); });
        ServiceClients::SetAmplitude(&amplitude);
    }
    ~ModuleEnvironment() override {
        TrackerRegistry::Unregister(ProbeTracker::ASSET_NAME);
        TrackerRegistry::ForgetInstances();
        UserConsent::UserConsentModule::Reset();
        engine::AppLifecycle::ResetForTesting();
        engine::SetDevice(m_previousDevice);
    }

    void UseSettings(std::optional<std::string> json) {
        m_settingsOverride.reset();
        m_settingsOverride.emplace(std::string(AnalyticsModuleSettings::RESOURCE_PATH), std::move(json));
    }

    // An attribution as the Adjust client reports it (on the test's thread).
    void ReportAttribution(const std::string& network = "Organic") {
        ASSERT_TRUE(clients.adjust.config.has_value()) << "Adjust was not started";
        AdjustAttribution attribution;
        attribution.network = network;
        attribution.trackerName = network + "::tracker";
        clients.adjust.config->attributionChangedDelegate(attribution);
    }

    // As if an earlier run had received the attribution already: events may be sent at once.
    static void StoreReceivedAttribution(const std::string& network = "Stored") {
        InstallParameters record = UserDataLoader::Load<InstallParameters>(InstallParameters::PREFS_KEY);
        AdjustAttribution attribution;
        attribution.network = network;
        record.UpdateWithAdjustAttribution(attribution);
    }

    // Makes the Firebase dependency check answer that Firebase is available.
    void FirebaseAvailable() { clients.firebase.check.TrySetResult({true, "Available"}); }

    bool Logged(engine::LogLevel level, const std::string& text) const {
        return log.Has(level, std::string(AnalyticsDebug::PREFIX) + text);
    }

    engine::LogCapture log;
    engine::ScopedMemoryPreferences prefs;
    InstalledFakeClients clients;
    RecordingAmplitude amplitude;

private:
    std::optional<engine::Resources::ScopedOverride> m_settingsOverride;
    engine::DeviceInfo m_previousDevice;
};

// One run of the app: a virtual-time loop over a scene that hosts the module. The trackers and the
// other class-wide state start afresh, as in a new process; the store stays.
class ModuleRun {
public:
    explicit ModuleRun(engine::UtcTime utcStart = std::chrono::system_clock::now())
        : m_time(engine::Time::Mode::Virtual, utcStart), m_loop(m_scene, m_time) {
        TrackerRegistry::ForgetInstances();
        FirebaseAdapter::ResetClassState();
        UserConsent::UserConsentModule::Reset();
        engine::AppLifecycle::ResetForTesting();
        AnalyticsModule::SetScene(&m_scene);
    }
    ~ModuleRun() {
        // Waits of this run must not resume in the next one.
        engine::async::DiscardMainThreadWork();
        AnalyticsModule::SetScene(nullptr);
    }
    ModuleRun(const ModuleRun&) = delete;
    ModuleRun& operator=(const ModuleRun&) = delete;

    engine::Task<> Start() { return AnalyticsModule::Initialize(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_loop.RunFrame(1.0 / 60.0);
    }
    void Seconds(double seconds) { m_loop.RunFor(seconds); }
    // One frame that moves real time (and UTC) by `seconds` at once, as after a long stay in the
    // background.
    void LongFrame(double seconds) { m_loop.RunFrame(seconds); }
    bool FramesUntil(const std::function<bool()>& done, double maxSeconds = 30.0) {
        return m_loop.RunUntil(done, maxSeconds);
    }

    ProbeTracker& Probe() {
        return *std::static_pointer_cast<ProbeTracker>(TrackerRegistry::Get(ProbeTracker::ASSET_NAME));
    }
    AnalyticsModuleTracker& Sessions() {
        return *std::static_pointer_cast<AnalyticsModuleTracker>(
            TrackerRegistry::Get(AnalyticsModuleTracker::ASSET_NAME));
    }
    AnalyticsModule& Module() { return *AnalyticsModule::Instance(); }
    engine::Scene& GetScene() { return m_scene; }
    engine::Time& GetTime() { return m_time; }

private:
    engine::Time m_time;
    engine::Scene m_scene;
    engine::FrameLoop m_loop;
};

}  // namespace MirelModules::Analytics::testing
