#pragma once
// The Amplitude client of the desktop and web builds when an endpoint is set: each call of the
// adapter becomes an event line in the service's HTTP API form, delivered by an AmplitudeSender.
// The key comes with Init; without one the development key is used (a collector takes any key).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/analytics/AmplitudeEventJson.h"
#include "modules/analytics/AmplitudeSender.h"
#include "modules/analytics/ServiceClients.h"

namespace MirelModules::Analytics {

class AmplitudeHttpClient final : public IAmplitudeClient {
public:
    static constexpr const char* DEVELOPMENT_API_KEY = "mirel-development-key";
    // A session ends after this long without an event, as the service's own clients count them.
    static constexpr double SESSION_GAP_SECONDS = 300.0;

    explicit AmplitudeHttpClient(std::string endpoint, AmplitudeSenderOptions options = {});

    void SetLogging(bool enabled) override { m_logging = enabled; }
    void Init(const std::string& apiKey) override;
    void SetUserId(const std::string& userId) override;
    void SetTrackingOptions(const std::map<std::string, bool>& options) override;
    void ClearUserProperties() override;
    void SetUserProperties(const ParameterMap& properties) override;
    void LogEvent(const std::string& eventName, const ParameterMap* eventData,
                  const std::string& insertId) override;
    void UploadEvents() override;
    void LogRevenue(const std::string& productId, std::int32_t quantity, double price) override;
    void DropPendingEvents() override;

    // nullptr before Init.
    AmplitudeSender* Sender() { return m_sender.get(); }
    const std::string& Endpoint() const { return m_endpoint; }

private:
    void Add(std::string line);
    // Milliseconds since the epoch now; starts a new session after a long gap.
    std::int64_t Now();

    std::string m_endpoint;
    AmplitudeSenderOptions m_options;
    std::unique_ptr<AmplitudeSender> m_sender;
    AmplitudeEventContext m_context;
    ParameterMap m_userProperties;
    // The user properties as JSON, made again only when they change (they rarely do between events).
    std::string m_userPropertiesJson;
    bool m_userPropertiesJsonValid = false;
    bool m_hasUserProperties = false;  // cleared since the last set: the event carries none
    std::optional<std::int64_t> m_lastEventMs;
    // Events logged before Init join the sender when it starts.
    std::vector<std::string> m_beforeInit;
    bool m_logging = false;
};

// The HTTP API endpoint for a server address, or none (logged) when events must not go there: not
// an http(s) address, or plain http to another machine (the key and the events would cross the
// network in the clear). An address with no path gets the API's own, "/2/httpapi".
std::optional<std::string> AmplitudeEndpointFor(const std::string& serverAddress);

}  // namespace MirelModules::Analytics
