/*
 * Turns the adapter's calls into finished event lines and hands them to the sender. The user id,
 * tracking options and user properties are kept as state and read when an event is logged, so a
 * change affects later events and not lines already built. Both logging methods take their time
 * from Now, which also maintains the session id, and pass the line to Add. Add queues lines until
 * Init creates the sender, and Init then hands the queue over in order.
 */
#include "modules/analytics/AmplitudeHttpClient.h"

#include <chrono>
#include <utility>

#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WebAddress.h"
#include "modules/analytics/InsertId.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/internal/JsonText.h"

namespace MirelModules::Analytics {

namespace {

constexpr const char* kDeviceIdKey = "Analytics_Amplitude_DeviceId";

// The service wants a device id of at least five characters; a machine without one gets its own,
// kept across runs.
std::string DeviceId() {
    const std::string& fromDevice = engine::Device().deviceId;
    if (fromDevice.size() >= 5) return fromDevice;
    auto& store = engine::Preferences();
    std::string kept = store.GetString(kDeviceIdKey, "");
    // Covers the first run, where the default is empty text, as well as a stored id that is too
    // short.
    if (kept.size() < 5) {
        kept = NewInsertId();
        store.SetString(kDeviceIdKey, kept);
    }
    return kept;
}

std::string PlatformName(engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::Android:
            return "Android";
        case engine::RuntimePlatform::IPhone:
            return "iOS";
        case engine::RuntimePlatform::Desktop:
            break;
    }
    return "Desktop";
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.starts_with("127.");
}

}  // namespace

std::optional<std::string> AmplitudeEndpointFor(const std::string& serverAddress) {
    // The printable form is for the log messages only; the returned endpoint is built from the
    // address as given.
    const std::string shown = engine::Log::Printable(serverAddress);
    const auto address = engine::WebAddress::Parse(serverAddress);
    if (!address) {
        AnalyticsDebug::LogError("The analytics server " + shown +
                                 " is not an http or https address: no events are sent");
        return std::nullopt;
    }
    if (address->scheme == "http" && !IsLoopback(address->host)) {
        AnalyticsDebug::LogError(
            "The analytics server " + shown +
            " is refused: plain http only reaches a collector on this machine, as the key "
            "and the events would cross the network in the clear; use https");
        return std::nullopt;
    }
    if (address->path == "/" && address->query.empty()) {
        std::string endpoint = serverAddress;
        if (!endpoint.ends_with("/")) endpoint.push_back('/');
        return endpoint + "2/httpapi";
    }
    return serverAddress;
}

AmplitudeHttpClient::AmplitudeHttpClient(std::string endpoint, AmplitudeSenderOptions options)
    : m_endpoint(std::move(endpoint)), m_options(options) {}

void AmplitudeHttpClient::Init(const std::string& apiKey) {
    const auto& device = engine::Device();
    m_context.deviceId = DeviceId();
    m_context.appVersion = device.appVersion;
    m_context.osName = device.operatingSystem;
    m_context.platform = PlatformName(device.platform);
    std::string key = apiKey;
    if (key.empty()) {
        key = DEVELOPMENT_API_KEY;
        AnalyticsDebug::Log("The analytics settings have no Amplitude key: sending with the development key");
    }
    m_sender = std::make_unique<AmplitudeSender>(m_endpoint, std::move(key), m_options);
    AnalyticsDebug::Log("Amplitude events go to " + engine::Log::Printable(m_endpoint));
    // The exchange leaves the member empty before the first line is handed over, and the loop
    // moves the lines out of the old list in the order they were logged.
    for (auto& line : std::exchange(m_beforeInit, {})) m_sender->Add(std::move(line));
}

void AmplitudeHttpClient::SetUserId(const std::string& userId) {
    // An empty id means no user, and later events then leave out the user_id field.
    m_context.userId = userId.empty() ? std::nullopt : std::optional<std::string>(userId);
}

// The option is phrased as a prohibition, so its value is negated: true stops the address from
// being sent. A map without this option leaves the earlier setting as it was.
void AmplitudeHttpClient::SetTrackingOptions(const std::map<std::string, bool>& options) {
    // This client records no carrier, city, country or advertising ids of its own; the one thing it
    // may hand the service is the address the batch comes from.
    if (auto it = options.find("disableIPAddress"); it != options.end())
        m_context.sendIpAddress = !it->second;
}

// The adapter clears and sets the properties before every event, mostly to what they were: the
// JSON kept is made again only when they differ from the ones it was made from.
void AmplitudeHttpClient::ClearUserProperties() { m_hasUserProperties = false; }

// Clearing only lowers the flag and keeps the old map and its JSON, so setting equal properties
// again costs one comparison. Changed properties only mark the JSON as stale; LogEvent rebuilds
// it.
void AmplitudeHttpClient::SetUserProperties(const ParameterMap& properties) {
    m_hasUserProperties = true;
    if (m_userPropertiesJsonValid && properties == m_userProperties) return;
    m_userProperties = properties;
    m_userPropertiesJsonValid = false;
}

std::int64_t AmplitudeHttpClient::Now() {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(engine::Clock().UtcNow().time_since_epoch())
            .count();
    // The gap runs from the previous event, not from the session's start, so steady activity keeps
    // one session going. The comparison is strict: 300000 ms after the last event the session
    // continues, at 300001 ms a new one starts and takes the current time as its id.
    if (!m_lastEventMs || now - *m_lastEventMs > static_cast<std::int64_t>(SESSION_GAP_SECONDS * 1000.0) ||
        m_context.sessionId < 0)
        m_context.sessionId = now;
    m_lastEventMs = now;
    return now;
}

void AmplitudeHttpClient::LogEvent(const std::string& eventName, const ParameterMap* eventData,
                                   const std::string& insertId) {
    // The flag starts out false, so the first event builds the JSON even if no properties were
    // ever set.
    if (!m_userPropertiesJsonValid) {
        m_userPropertiesJson.clear();
        JsonText::AppendMap(m_userPropertiesJson, m_userProperties);
        m_userPropertiesJsonValid = true;
    }
    const std::string& id = insertId.empty() ? NewInsertId() : insertId;
    static const std::string kNone = "{}";
    // Now() may change the session id in m_context. The context is passed by reference and read
    // only after all arguments are evaluated, so an event that starts a session already carries
    // the new id. Passing a copy could put the old id in the line.
    Add(AmplitudeEventLine(m_context, eventName, eventData,
                           m_hasUserProperties ? m_userPropertiesJson : kNone, id, Now()));
}

void AmplitudeHttpClient::LogRevenue(const std::string& productId, std::int32_t quantity, double price) {
    // A purchase reaches the adapter once and has no id of its own: one is made here.
    Add(AmplitudeRevenueLine(m_context, productId, quantity, price, NewInsertId(), Now()));
}

// The line is logged first because both branches below move it away.
void AmplitudeHttpClient::Add(std::string line) {
    if (m_logging) AnalyticsDebug::Log("Amplitude event: " + line);
    if (m_sender)
        m_sender->Add(std::move(line));
    else
        m_beforeInit.push_back(std::move(line));
}

// Before Init there is nothing to flush, and the queued lines stay where they are.
void AmplitudeHttpClient::UploadEvents() {
    if (m_sender) m_sender->Flush();
}

// Events wait in one of two places, depending on whether Init has run, so both are emptied.
void AmplitudeHttpClient::DropPendingEvents() {
    m_beforeInit.clear();
    if (m_sender) m_sender->DropPending();
}

}  // namespace MirelModules::Analytics
