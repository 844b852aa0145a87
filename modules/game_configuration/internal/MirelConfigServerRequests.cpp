/*
 * Builds the client id, data version and configuration requests of the remote configuration
 * service, and turns a finished request into an error text or a success. Each builder makes its
 * address from the settings, then passes the request through one shared step that sets the size
 * cap, time limit and redirect rule. Callers therefore get a request that already has its limits.
 */
#include "modules/game_configuration/internal/MirelConfigServerRequests.h"

#include <algorithm>

namespace MirelModules::GameConfiguration::ConfigServerRequests {

namespace {

// A non-positive time limit in the settings would mean no deadline at all; the default holds then.
int Deadline(std::int32_t seconds, std::int32_t fallback) { return seconds > 0 ? seconds : fallback; }

void Configure(engine::WebRequest& request, const MirelConfigServerSettings& settings, std::size_t maxBytes,
               int timeoutSeconds) {
    engine::WebRequestLimits limits;
    limits.maxResponseBytes = maxBytes;
    request.SetLimits(limits);
    request.SetTimeout(timeoutSeconds);
    // Even with redirects switched on, one to another origin is not followed.
    request.SetRedirects(settings.followRedirects ? engine::ERedirects::SameOrigin
                                                  : engine::ERedirects::None);
}

// The query is already opened with "?", so a caller may append further "&name=value" pairs, as
// Configuration does. Only the values are escaped; the base from GetServerUrl goes in as it
// stands.
std::string ConfigAddress(const MirelConfigServerSettings& settings, const std::string& appVersion,
                          const std::string& dataVersion) {
    using engine::WebRequests::EscapeValue;
    return settings.GetServerUrl(settings.selectedServerType) +
           "/config?coordinate.appId=" + EscapeValue(settings.selectedServerAppId) +
           "&protocolVersion=2.0&coordinate.appVersion=" + EscapeValue(appVersion) +
           "&coordinate.dataVersion=" + EscapeValue(dataVersion);
}

const MirelConfigServerSettings kDefaults;

}  // namespace

// Works byte by byte, so a non-ASCII UTF-8 character becomes several escapes. For example "appId=a
// b" gives "appId%3da%20b". A "%" is escaped too, so text that is already encoded gets encoded
// twice.
std::string EncodeFormBody(std::string_view text) {
    static constexpr std::string_view kEncoded = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string body;
    // Three characters per byte is the longest result, so the body never has to grow in the loop.
    body.reserve(text.size() * 3);
    for (const char c : text) {
        // Without the unsigned cast a byte such as 0xC3 could be negative, and its shifted value
        // would index outside kDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            body += "%20";
        } else if (byte < 32 || byte > 126 || kEncoded.find(c) != std::string_view::npos) {
            body += '%';
            body += kDigits[byte >> 4];
            body += kDigits[byte & 0x0F];
        } else {
            body += c;
        }
    }
    return body;
}

std::shared_ptr<engine::WebRequest> ClientId(const MirelConfigServerSettings& settings) {
    auto request = engine::WebRequest::Post(settings.GetServerUrl(settings.selectedServerType) + "/clientId",
                                            EncodeFormBody("appId=" + settings.selectedServerAppId));
    Configure(*request, settings, settings.maxHandshakeResponseBytes,
              Deadline(settings.requestTimeout, kDefaults.requestTimeout));
    return request;
}

std::shared_ptr<engine::WebRequest> DataVersion(const MirelConfigServerSettings& settings,
                                                const std::string& appVersion) {
    // Asks the same "/config" address as Configuration, but with a fixed data version, no client
    // id and the smaller handshake settings' cap and time limit fields.
    auto request = engine::WebRequest::Get(ConfigAddress(settings, appVersion, "0.0.0"));
    Configure(*request, settings, settings.maxHandshakeResponseBytes,
              Deadline(settings.requestTimeout, kDefaults.requestTimeout));
    return request;
}

std::shared_ptr<engine::WebRequest> Configuration(const MirelConfigServerSettings& settings,
                                                  const std::string& appVersion,
                                                  const std::string& dataVersion,
                                                  const std::string& clientId) {
    auto request =
        engine::WebRequest::Get(ConfigAddress(settings, appVersion, dataVersion) +
                                "&coordinate.clientId=" + engine::WebRequests::EscapeValue(clientId));
    Configure(*request, settings, settings.maxConfigResponseBytes,
              Deadline(settings.configRequestTimeout, kDefaults.configRequestTimeout));
    return request;
}

std::optional<std::string> ClassifyError(const engine::WebRequest& request, bool withUrl) {
    const std::string url = withUrl ? " :: url: " + request.Url() : std::string();
    // Failures are tested before IsDone, so a request that is both done and failed is reported as
    // failed.
    if (request.IsTransportError()) return "NetworkError: " + request.Error() + url;
    if (request.IsHttpError()) return "HttpError: " + request.Error() + url;
    if (request.IsDone()) return std::nullopt;
    return "Download didn't succeed, but also didn't failed correctly: " + request.Error();
}

std::string EmptyAnswerError(std::string_view what) {
    return "Download didn't succeed, but also didn't failed correctly: the service answered an empty " +
           std::string(what);
}

std::int32_t ErrorCode(const engine::WebRequest& request) {
    return static_cast<std::int32_t>(request.ResponseCode());
}

}  // namespace MirelModules::GameConfiguration::ConfigServerRequests
