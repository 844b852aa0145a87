#include "modules/analytics/DesktopServiceClients.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/platform/FileReplace.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Worker.h"
#include "modules/analytics/AmplitudeHttpClient.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/ServiceClients.h"
#include "modules/analytics/framework/JsonNesting.h"
#include "modules/analytics/framework/JsonPlainText.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/JsonText.h"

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

// One JSON object per line, written straight into a reused buffer: an event makes three lines, and
// building a JSON tree for each costs more than the rest of the event's way through the module.
class Line {
public:
    Line(const char* service, const char* call) {
        m_text.clear();
        m_text.append("{\"service\":");
        JsonText::AppendString(m_text, service);
        m_text.append(",\"call\":");
        JsonText::AppendString(m_text, call);
    }
    Line& Text(std::string_view key, std::string_view value) {
        Key(key);
        JsonText::AppendString(m_text, value);
        return *this;
    }
    Line& OptionalText(std::string_view key, const std::optional<std::string>& value) {
        if (!value) return Raw(key, "null");
        return Text(key, *value);
    }
    Line& Bool(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
    Line& Integer(std::string_view key, std::int64_t value) {
        Key(key);
        m_text.append(std::to_string(value));
        return *this;
    }
    Line& Number(std::string_view key, double value) {
        Key(key);
        JsonText::AppendValue(m_text, value);
        return *this;
    }
    Line& OptionalNumber(std::string_view key, const std::optional<double>& value) {
        if (!value) return Raw(key, "null");
        return Number(key, *value);
    }
    Line& Map(std::string_view key, const ParameterMap* map) {
        if (!map) return Raw(key, "null");
        Key(key);
        JsonText::AppendMap(m_text, *map);
        return *this;
    }
    // A value already in JSON form.
    Line& Raw(std::string_view key, std::string_view json) {
        Key(key);
        m_text.append(json);
        return *this;
    }
    std::string& Finish() {
        m_text.append("}\n");
        return m_text;
    }

private:
    void Key(std::string_view key) {
        m_text.push_back(',');
        JsonText::AppendString(m_text, key);
        m_text.push_back(':');
    }
    // One buffer per thread: lines are built outside the file's lock.
    static thread_local std::string m_text;
};

thread_local std::string Line::m_text;

// The log file of one data directory, kept open while it stays the same. A line is handed to the
// system at once (a crash of the game loses none), except the user properties an event is about to
// carry: they go with the event's own line right after them. The file is opened again when the open
// file is no longer linked there (removed or replaced meanwhile), which the open file itself tells:
// no path lookup per line.
struct LogFile {
    std::string directory;
    std::FILE* file = nullptr;

    ~LogFile() { Close(); }
    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
        directory.clear();
    }
    bool StillLinked() const {
        struct stat now {};
        return ::fstat(::fileno(file), &now) == 0 && now.st_nlink > 0;
    }
    // `check`: whether to make sure the open file is still the log (once per flushed line is
    // enough: the lines written without a flush go out with the next one).
    bool Open(const std::filesystem::path& wanted, bool check) {
        if (file && directory == wanted.native() && (!check || StillLinked())) return true;
        Close();
        std::error_code error;
        std::filesystem::create_directories(wanted, error);
        // Read as well as appended to: its last byte is looked at.
        file = std::fopen((wanted / "analytics.jsonl").c_str(), "a+");
        if (!file) return false;
        directory = wanted.native();
        return EndsWithALineBreak();
    }
    // A run killed in the middle of a line leaves it without its line break: the next line starts
    // on a line of its own, not glued onto the cut one (a reader drops that one alone).
    bool EndsWithALineBreak() {
        struct stat opened {};
        if (::fstat(::fileno(file), &opened) != 0) return false;
        char last = '\n';
        if (opened.st_size > 0 && ::pread(::fileno(file), &last, 1, opened.st_size - 1) != 1) return false;
        if (last == '\n') return true;
        if (std::fputc('\n', file) != EOF && std::fflush(file) == 0) return true;
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
};

LogFile& OpenLog() {
    static LogFile log;
    return log;
}

enum class Flush { Now, WithTheNextLine };

// Whether a failure of the log was reported: a log that cannot be written is reported once a run
// (and data directory), not at every call, nor again each time a write seems to work in between.
// Guarded by FileMutex.
bool& FailureReported() {
    static bool reported = false;
    return reported;
}

// `error`: the system's error number of the failed call.
void ReportFailure(const std::filesystem::path& path, int error) {
    if (!std::exchange(FailureReported(), true)) {
        AnalyticsDebug::LogError("Cannot write the analytics log " + path.string() + ": " +
                                 std::strerror(error) +
                                 "; calls are not recorded while it cannot be written (said once)");
    }
}

std::function<void(const std::string&)>& LineSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

// Calls may come from any thread (the attribution worker among them).
void Record(Line& line, Flush flush = Flush::Now) {
    std::string& text = line.Finish();
    std::lock_guard lock(FileMutex());
    if (LineSink()) {
        text.pop_back();
        LineSink()(text);
        return;
    }
    const std::filesystem::path& directory = DirectorySetting();
    if (directory.empty()) return;
    LogFile& log = OpenLog();
    if (!log.Open(directory, flush == Flush::Now)) {
        ReportFailure(directory / "analytics.jsonl", errno);
        return;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), log.file) == text.size() &&
                         (flush == Flush::WithTheNextLine || std::fflush(log.file) == 0);
    if (!written) {
        const int error = errno;
        // Opened afresh at the next call: the failure may be over by then.
        log.Close();
        ReportFailure(directory / "analytics.jsonl", error);
    }
}

void Record(const char* service, const char* call) {
    Line line(service, call);
    Record(line);
}

Json OptionalJson(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// The analytics settings as a JSON object, for the desktop clients' own fields; none when there
// are none or they cannot be read (logged).
std::optional<Json> SettingsObject() {
    const auto text = engine::Resources::LoadText(AnalyticsModuleSettings::RESOURCE_PATH);
    if (!text) return std::nullopt;
    if (JsonNesting::TooDeep(*text)) {
        AnalyticsDebug::LogError("Analytics/Settings: " + JsonNesting::TooDeepMessage() + ".");
        return std::nullopt;
    }
    Json root = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return std::nullopt;
    return root;
}

struct SenderSetting {
    std::optional<std::string> server;  // none: the settings decide
    AmplitudeSenderOptions options;
};

SenderSetting& SenderSettings() {
    static SenderSetting setting;
    return setting;
}

// The server of this run: the host's, else the settings' "amplitudeServerUrl"; empty: none.
std::string ConfiguredServer() {
    if (SenderSettings().server) return *SenderSettings().server;
    const auto settings = SettingsObject();
    if (!settings) return {};
    const auto it = settings->find("amplitudeServerUrl");
    return it != settings->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The calls made once or rarely, with their details as a JSON object.
void Record(const char* service, const char* call, const Json& details) {
    Line line(service, call);
    for (const auto& [key, value] : details.items())
        line.Raw(key, value.dump(-1, ' ', false, Json::error_handler_t::replace));
    Record(line);
}

class DesktopAmplitudeClient final : public IAmplitudeClient {
public:
    void SetLogging(bool enabled) override {
        m_logging = enabled;
        Record("Amplitude", "SetLogging", {{"enabled", enabled}});
    }
    // With a server for this run, the events go there (AmplitudeHttpClient) instead of into the
    // log; the log still shows the client's set-up.
    void Init(const std::string& apiKey) override {
        m_http.reset();
        const std::string server = ConfiguredServer();
        const auto endpoint = server.empty() ? std::nullopt : AmplitudeEndpointFor(server);
        Json details = {{"apiKeySet", !apiKey.empty()}};
        if (endpoint) details["server"] = *endpoint;
        Record("Amplitude", "Init", details);
        if (!endpoint) return;
        m_http = std::make_unique<AmplitudeHttpClient>(*endpoint, SenderSettings().options);
        m_http->SetLogging(m_logging);
        m_http->Init(apiKey);
    }
    void SetUserId(const std::string& userId) override {
        Record("Amplitude", "SetUserId", {{"userId", userId}});
        if (m_http) m_http->SetUserId(userId);
    }
    void SetTrackingOptions(const std::map<std::string, bool>& options) override {
        Json object = Json::object();
        for (const auto& [key, value] : options) object[key] = value;
        Record("Amplitude", "SetTrackingOptions", {{"options", object}});
        if (m_http) m_http->SetTrackingOptions(options);
    }
    // The adapter clears and sets the user properties just before each event.
    void ClearUserProperties() override {
        if (m_http) return m_http->ClearUserProperties();
        Line line("Amplitude", "ClearUserProperties");
        Record(line, Flush::WithTheNextLine);
    }
    void SetUserProperties(const ParameterMap& properties) override {
        if (m_http) return m_http->SetUserProperties(properties);
        std::lock_guard lock(m_propertiesMutex);
        Line line("Amplitude", "SetUserProperties");
        Record(line.Raw("properties", PropertiesJson(properties)), Flush::WithTheNextLine);
    }
    void LogEvent(const std::string& eventName, const ParameterMap* eventData,
                  const std::string& insertId) override {
        if (m_http) return m_http->LogEvent(eventName, eventData, insertId);
        Line line("Amplitude", "LogEvent");
        Record(line.Text("eventName", eventName).Text("insertId", insertId).Map("eventData", eventData));
    }
    void UploadEvents() override {
        Record("Amplitude", "UploadEvents");
        if (m_http) m_http->UploadEvents();
    }
    void LogRevenue(const std::string& productId, std::int32_t quantity, double price) override {
        if (m_http) return m_http->LogRevenue(productId, quantity, price);
        Record("Amplitude", "LogRevenue",
               {{"productId", productId}, {"quantity", quantity}, {"price", price}});
    }
    void DropPendingEvents() override {
        if (m_http) m_http->DropPendingEvents();
    }
    AmplitudeHttpClient* Http() { return m_http.get(); }
    void StopSending() { m_http.reset(); }

private:
    // Every event sets the user properties again, mostly the same as for the event before: their
    // JSON text is kept and made again only when they differ from the ones it was made from.
    const std::string& PropertiesJson(const ParameterMap& properties) {
        if (!m_propertiesJsonValid || properties != m_propertiesWritten) {
            m_propertiesWritten = properties;
            m_propertiesJson.clear();
            JsonText::AppendMap(m_propertiesJson, properties);
            m_propertiesJsonValid = true;
        }
        return m_propertiesJson;
    }

    std::mutex m_propertiesMutex;  // the client is shared; calls may come from any thread
    ParameterMap m_propertiesWritten;
    std::string m_propertiesJson;
    bool m_propertiesJsonValid = false;
    bool m_logging = false;
    // Main thread only, as the module's Amplitude calls are.
    std::unique_ptr<AmplitudeHttpClient> m_http;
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
    // Replaced whole: a crash or a full disk leaves the old record or the new one, never half of one.
    try {
        engine::ReplaceFile(path, attribution.ToJson());
    } catch (const engine::FileWriteError& failure) {
        AnalyticsDebug::LogError(failure.what());
    }
}

// The remembered attribution belongs to the store it was received into: a store reset or replaced
// since has none (its install parameters say so), and is told it again.
bool StoreHasReceivedAttribution() {
    const std::string record = engine::Preferences().GetString(InstallParameters::PREFS_KEY, "");
    const Json stored = Json::parse(record, nullptr, false);
    const auto received = stored.is_object() ? stored.find("m_haveBeenReceived") : stored.end();
    return stored.is_object() && received != stored.end() && received->is_boolean() && received->get<bool>();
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
        if (StoreHasReceivedAttribution() && ReportedAttribution() == attribution) return;
        m_reporter.Start(
            "attribution", [attribution = *attribution, report = config.attributionChangedDelegate] {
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
                {"currency", OptionalJson(event.currency)},
                {"transactionId", OptionalJson(event.transactionId)},
                {"callbackParameters", parameters}});
    }

private:
    static std::optional<AdjustAttribution> ConfiguredAttribution() {
        const auto root = SettingsObject();
        if (!root) return std::nullopt;
        auto it = root->find("desktopAttribution");
        if (it == root->end() || it->is_null()) return std::nullopt;
        auto attribution = AdjustAttribution::FromJson(it->dump());
        if (!attribution)
            AnalyticsDebug::LogError("Analytics/Settings: desktopAttribution is not an attribution.");
        return attribution;
    }

    void JoinReporter() { m_reporter.Join(); }

    engine::Worker m_reporter;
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
                {"clientToken", OptionalJson(options.clientToken)},
                {"cookie", options.cookie},
                {"logging", options.logging},
                {"status", options.status},
                {"xfbml", options.xfbml},
                {"frictionlessRequests", options.frictionlessRequests},
                {"authResponse", OptionalJson(options.authResponse)},
                {"javascriptSDKLocale", options.javascriptSDKLocale}});
    }
};

template <typename Interface, typename Desktop>
struct Slot {
    Interface& Get() { return m_installed ? *m_installed : m_desktop; }
    Desktop& DesktopClient() { return m_desktop; }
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

void SetAnalyticsServer(std::optional<std::string> address) { SenderSettings().server = std::move(address); }

std::optional<std::string> AnalyticsServer() { return SenderSettings().server; }

void SetDesktopSenderOptions(const AmplitudeSenderOptions& options) { SenderSettings().options = options; }

AmplitudeHttpClient* DesktopAmplitudeSender() { return AmplitudeSlot().DesktopClient().Http(); }

void StopSendingAnalytics() { AmplitudeSlot().DesktopClient().StopSending(); }

void SetDataDirectory(const std::filesystem::path& directory) {
    std::lock_guard lock(FileMutex());
    OpenLog().Close();
    DirectorySetting() = directory;
    FailureReported() = false;
}

void SetLineSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(FileMutex());
    OpenLog().Close();
    LineSink() = std::move(sink);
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
