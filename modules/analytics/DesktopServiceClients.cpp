#include "modules/analytics/DesktopServiceClients.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "engine/platform/Resources.h"
#include "modules/analytics/ServiceClients.h"
#include "modules/analytics/framework/JsonNesting.h"
#include "modules/analytics/framework/LogChannels.h"

namespace MirelModules::Analytics {

namespace {

using Json = nlohmann::ordered_json;

std::mutex& FileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& DirectorySetting() {
    static std::filesystem::path directory;
    return directory;
}

Json ValueJson(const ParameterValue& value) {
    return std::visit(
        [](const auto& content) -> Json {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return content;
        },
        value);
}

Json MapJson(const ParameterMap* map) {
    if (!map) return nullptr;
    Json object = Json::object();
    for (const auto& [key, value] : *map) object[key] = ValueJson(value);
    return object;
}

Json OptionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Whether the last write of the log failed and was reported: a log that cannot be written is
// reported once, not at every call, until a write works again. Guarded by FileMutex.
bool& FailureReported() {
    static bool reported = false;
    return reported;
}

// One line per call; calls may come from any thread (the attribution worker among them).
void Record(const char* service, const char* call, Json details = Json::object()) {
    const std::filesystem::path path = AnalyticsLogPath();
    if (path.empty()) return;
    Json line = Json::object();
    line["service"] = service;
    line["call"] = call;
    for (auto& [key, value] : details.items()) line[key] = std::move(value);
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::lock_guard lock(FileMutex());
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::app);
    // Flushed here so a full disk is seen now, not lost in the stream's destructor.
    if (file) file << text << '\n' << std::flush;
    if (!file) {
        if (!std::exchange(FailureReported(), true)) {
            AnalyticsDebug::LogError("Cannot write the analytics log " + path.string() +
                                     "; calls are not recorded until it can be written again");
        }
        return;
    }
    FailureReported() = false;
}

class DesktopAmplitudeClient final : public IAmplitudeClient {
public:
    void SetLogging(bool enabled) override { Record("Amplitude", "SetLogging", {{"enabled", enabled}}); }
    void Init(const std::string& apiKey) override {
        Record("Amplitude", "Init", {{"apiKeySet", !apiKey.empty()}});
    }
    void SetUserId(const std::string& userId) override {
        Record("Amplitude", "SetUserId", {{"userId", userId}});
    }
    void SetTrackingOptions(const std::map<std::string, bool>& options) override {
        Json object = Json::object();
        for (const auto& [key, value] : options) object[key] = value;
        Record("Amplitude", "SetTrackingOptions", {{"options", object}});
    }
    void ClearUserProperties() override { Record("Amplitude", "ClearUserProperties"); }
    void SetUserProperties(const ParameterMap& properties) override {
        Record("Amplitude", "SetUserProperties", {{"properties", MapJson(&properties)}});
    }
    void LogEvent(const std::string& eventName, const ParameterMap* eventData,
                  const std::string& insertId) override {
        Record("Amplitude", "LogEvent",
               {{"eventName", eventName}, {"insertId", insertId}, {"eventData", MapJson(eventData)}});
    }
    void UploadEvents() override { Record("Amplitude", "UploadEvents"); }
    void LogRevenue(const std::string& productId, std::int32_t quantity, double price) override {
        Record("Amplitude", "LogRevenue",
               {{"productId", productId}, {"quantity", quantity}, {"price", price}});
    }
};

class DesktopFirebaseClient final : public IFirebaseClient {
public:
    engine::Task<FirebaseDependencyStatus> CheckAndFixDependenciesAsync() override {
        Record("Firebase", "CheckAndFixDependenciesAsync");
        return engine::Task<FirebaseDependencyStatus>::FromResult({true, "Available"});
    }
    void LogEvent(const std::string& eventName, const std::vector<FirebaseParameter>& parameters,
                  const std::string& insertId) override {
        Json list = Json::array();
        for (const auto& parameter : parameters) {
            Json value = std::visit([](const auto& content) { return Json(content); }, parameter.value);
            list.push_back({{"name", parameter.name}, {"value", value}});
        }
        Record("Firebase", "LogEvent",
               {{"eventName", eventName}, {"insertId", insertId}, {"parameters", list}});
    }
};

// The last attribution the desktop Adjust client reported, kept in the data directory as the real
// client keeps its own: an attribution is reported when it changes, not at every start.
std::filesystem::path ReportedAttributionPath() {
    const auto directory = DataDirectory();
    return directory.empty() ? std::filesystem::path() : directory / "adjust_attribution.json";
}

std::optional<AdjustAttribution> ReportedAttribution() {
    const auto path = ReportedAttributionPath();
    if (path.empty()) return std::nullopt;
    std::ifstream file(path);
    if (!file) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return AdjustAttribution::FromJson(text);
}

void RememberReportedAttribution(const AdjustAttribution& attribution) {
    const auto path = ReportedAttributionPath();
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // Written aside and renamed, so a crash leaves the old record or the new one, never half of one.
    const auto temporary = std::filesystem::path(path).concat(".tmp");
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << attribution.ToJson();
        if (!file) {
            AnalyticsDebug::LogError("Cannot write " + temporary.string());
            return;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) AnalyticsDebug::LogError("Cannot write " + path.string() + ": " + error.message());
}

// The attribution this client reports comes from the "desktopAttribution" object of the analytics
// settings; like the real client it reports from a thread of its own, and only when it differs from
// the one it reported last (without a data directory nothing is remembered: every run is a new
// installation).
class DesktopAdjustClient final : public IAdjustClient {
public:
    ~DesktopAdjustClient() override { JoinReporter(); }

    void Start(const AdjustConfig& config) override {
        Record("Adjust", "Start",
               {{"appTokenSet", config.appToken.has_value() && !config.appToken->empty()},
                {"environment", ToString(config.environment)},
                {"allowSuppressLogLevel", config.allowSuppressLogLevel},
                {"logLevel", ToString(config.logLevel)},
                {"sendInBackground", config.sendInBackground},
                {"eventBuffering", config.eventBuffering},
                {"urlStrategy", config.urlStrategy},
                {"needsCost", config.needsCost},
                {"receiverName", config.receiverName}});
        // An earlier report is finished (and remembered) before this start compares with it.
        JoinReporter();
        const auto attribution = ConfiguredAttribution();
        if (!attribution || !config.attributionChangedDelegate) return;
        if (ReportedAttribution() == attribution) return;
        m_reporter = std::thread([attribution = *attribution, report = config.attributionChangedDelegate] {
            Record("Adjust", "AttributionChanged", {{"attribution", Json::parse(attribution.ToJson())}});
            report(attribution);
            RememberReportedAttribution(attribution);
        });
    }

    void TrackEvent(const AdjustEvent& event) override {
        Json parameters = Json::array();
        for (const auto& [key, value] : event.callbackParameters)
            parameters.push_back({{"key", key}, {"value", value}});
        Record("Adjust", "TrackEvent",
               {{"eventToken", event.eventToken},
                {"insertId", event.insertId},
                {"revenue", event.revenue ? Json(*event.revenue) : Json(nullptr)},
                {"currency", OptionalText(event.currency)},
                {"transactionId", OptionalText(event.transactionId)},
                {"callbackParameters", parameters}});
    }

private:
    static std::optional<AdjustAttribution> ConfiguredAttribution() {
        const auto text = engine::Resources::LoadText(AnalyticsModuleSettings::RESOURCE_PATH);
        if (!text) return std::nullopt;
        if (JsonNesting::TooDeep(*text)) {
            AnalyticsDebug::LogError("Analytics/Settings: " + JsonNesting::TooDeepMessage() + ".");
            return std::nullopt;
        }
        const Json root = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (!root.is_object()) return std::nullopt;
        auto it = root.find("desktopAttribution");
        if (it == root.end() || it->is_null()) return std::nullopt;
        auto attribution = AdjustAttribution::FromJson(it->dump());
        if (!attribution)
            AnalyticsDebug::LogError("Analytics/Settings: desktopAttribution is not an attribution.");
        return attribution;
    }

    void JoinReporter() {
        if (m_reporter.joinable()) m_reporter.join();
    }

    std::thread m_reporter;
};

class DesktopFacebookClient final : public IFacebookClient {
public:
    void SetAutoLogAppEventsEnabled(bool enabled) override {
        Record("Facebook", "SetAutoLogAppEventsEnabled", {{"enabled", enabled}});
    }
    void SetAdvertiserIDCollectionEnabled(bool enabled) override {
        Record("Facebook", "SetAdvertiserIDCollectionEnabled", {{"enabled", enabled}});
    }
    void Init(const FacebookInitOptions& options) override {
        Record("Facebook", "Init",
               {{"appIdSet", !options.appId.empty()},
                {"clientToken", OptionalText(options.clientToken)},
                {"cookie", options.cookie},
                {"logging", options.logging},
                {"status", options.status},
                {"xfbml", options.xfbml},
                {"frictionlessRequests", options.frictionlessRequests},
                {"authResponse", OptionalText(options.authResponse)},
                {"javascriptSDKLocale", options.javascriptSDKLocale}});
    }
};

template <typename Interface, typename Desktop>
struct Slot {
    Interface& Get() { return m_installed ? *m_installed : m_desktop; }
    void Set(Interface* client) { m_installed = client; }

private:
    Desktop m_desktop;
    Interface* m_installed = nullptr;
};

Slot<IAmplitudeClient, DesktopAmplitudeClient>& AmplitudeSlot() {
    static Slot<IAmplitudeClient, DesktopAmplitudeClient> slot;
    return slot;
}
Slot<IFirebaseClient, DesktopFirebaseClient>& FirebaseSlot() {
    static Slot<IFirebaseClient, DesktopFirebaseClient> slot;
    return slot;
}
Slot<IAdjustClient, DesktopAdjustClient>& AdjustSlot() {
    static Slot<IAdjustClient, DesktopAdjustClient> slot;
    return slot;
}
Slot<IFacebookClient, DesktopFacebookClient>& FacebookSlot() {
    static Slot<IFacebookClient, DesktopFacebookClient> slot;
    return slot;
}

}  // namespace

void SetDataDirectory(const std::filesystem::path& directory) {
    std::lock_guard lock(FileMutex());
    DirectorySetting() = directory;
}

std::filesystem::path DataDirectory() {
    std::lock_guard lock(FileMutex());
    return DirectorySetting();
}

std::filesystem::path AnalyticsLogPath() {
    const auto directory = DataDirectory();
    return directory.empty() ? std::filesystem::path() : directory / "analytics.jsonl";
}

namespace ServiceClients {
IAmplitudeClient& Amplitude() { return AmplitudeSlot().Get(); }
IFirebaseClient& Firebase() { return FirebaseSlot().Get(); }
IAdjustClient& Adjust() { return AdjustSlot().Get(); }
IFacebookClient& Facebook() { return FacebookSlot().Get(); }
void SetAmplitude(IAmplitudeClient* client) { AmplitudeSlot().Set(client); }
void SetFirebase(IFirebaseClient* client) { FirebaseSlot().Set(client); }
void SetAdjust(IAdjustClient* client) { AdjustSlot().Set(client); }
void SetFacebook(IFacebookClient* client) { FacebookSlot().Set(client); }
}  // namespace ServiceClients

}  // namespace MirelModules::Analytics
