#pragma once
// The client libraries of the analytics services, as the adapters use them. The app may install
// real clients; until then the desktop clients (DesktopServiceClients.h) answer, which append every
// call as one JSON line to analytics.jsonl in the data directory, or, with an analytics server set,
// send Amplitude events there (AmplitudeHttpClient.h).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/Task.h"
#include "modules/analytics/AdjustAttribution.h"
#include "modules/analytics/framework/AnalyticsModuleSettings.h"
#include "modules/analytics/framework/ParameterMap.h"

namespace MirelModules::Analytics {

class IAmplitudeClient {
public:
    virtual ~IAmplitudeClient() = default;
    virtual void SetLogging(bool enabled) = 0;
    virtual void Init(const std::string& apiKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetTrackingOptions(const std::map<std::string, bool>& options) = 0;
    virtual void ClearUserProperties() = 0;
    virtual void SetUserProperties(const ParameterMap& properties) = 0;
    // eventData may be nullptr (no parameters). The client copies what it keeps. insertId is the
    // event's own id: the same for every copy of one event (a resend after a crash), so the service
    // can drop the second one.
    virtual void LogEvent(const std::string& eventName, const ParameterMap* eventData,
                          const std::string& insertId) = 0;
    virtual void UploadEvents() = 0;
    virtual void LogRevenue(const std::string& productId, std::int32_t quantity, double price) = 0;
    // Forgets what the client holds and has not delivered, stored events too (the player opted
    // out). A client that holds nothing does nothing.
    virtual void DropPendingEvents() {}
};

struct FirebaseParameter {
    std::string name;
    std::variant<double, std::string> value;
    bool operator==(const FirebaseParameter&) const = default;
};

struct FirebaseDependencyStatus {
    bool available = false;
    std::string name;  // the status's name, e.g. "Available"
};

class IFirebaseClient {
public:
    virtual ~IFirebaseClient() = default;
    virtual engine::Task<FirebaseDependencyStatus> CheckAndFixDependenciesAsync() = 0;
    // insertId: as for Amplitude.
    virtual void LogEvent(const std::string& eventName, const std::vector<FirebaseParameter>& parameters,
                          const std::string& insertId) = 0;
};

struct AdjustConfig {
    std::optional<std::string> appToken;
    EAdjustEnvironment environment = EAdjustEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    EAdjustLogLevel logLevel = EAdjustLogLevel::Info;
    bool sendInBackground = false;
    bool eventBuffering = false;
    std::string urlStrategy;
    bool needsCost = false;
    // Called by the client, on any thread, whenever the attribution changes.
    std::function<void(const AdjustAttribution&)> attributionChangedDelegate;
    std::string receiverName;
};

struct AdjustEvent {
    std::string eventToken;
    std::optional<double> revenue;
    std::optional<std::string> currency;
    std::optional<std::string> transactionId;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
    // The event's insert id, the client's deduplication id: as for Amplitude.
    std::string insertId;

    void SetRevenue(double amount, std::optional<std::string> revenueCurrency) {
        revenue = amount;
        currency = std::move(revenueCurrency);
    }
    void SetTransactionId(std::optional<std::string> id) { transactionId = std::move(id); }
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }
};

class IAdjustClient {
public:
    virtual ~IAdjustClient() = default;
    virtual void Start(const AdjustConfig& config) = 0;
    virtual void TrackEvent(const AdjustEvent& event) = 0;
};

struct FacebookInitOptions {
    std::string appId;
    std::optional<std::string> clientToken;
    bool cookie = true;
    bool logging = true;
    bool status = true;
    bool xfbml = false;
    bool frictionlessRequests = true;
    std::optional<std::string> authResponse;
    std::string javascriptSDKLocale = "en_US";
    bool hasHideHandler = false;
    bool hasInitCallback = false;
};

class IFacebookClient {
public:
    virtual ~IFacebookClient() = default;
    virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
    virtual void SetAdvertiserIDCollectionEnabled(bool enabled) = 0;
    virtual void Init(const FacebookInitOptions& options) = 0;
};

// The clients in use. nullptr puts the desktop client back.
namespace ServiceClients {
IAmplitudeClient& Amplitude();
IFirebaseClient& Firebase();
IAdjustClient& Adjust();
IFacebookClient& Facebook();
void SetAmplitude(IAmplitudeClient* client);
void SetFirebase(IFirebaseClient* client);
void SetAdjust(IAdjustClient* client);
void SetFacebook(IFacebookClient* client);
}  // namespace ServiceClients

}  // namespace MirelModules::Analytics
