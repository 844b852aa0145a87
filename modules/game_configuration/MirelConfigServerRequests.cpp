/*
 * Builds the service's three requests and turns a finished one into an error text or none. The
 * client id is asked for with a POST; the data version and the configuration are GET requests
 * sharing one address builder. Each request gets a cap on its response size before it is returned,
 * and sending it is left to the caller. Values placed in an address are escaped one by one, so a
 * character such as '&' inside a value cannot start another parameter.
 */
#include "modules/game_configuration/MirelConfigServerRequests.h"

namespace MirelModules::GameConfiguration::ConfigServerRequests {

namespace {

// Handshake answers are a short id or version; a configuration text may be large but not unbounded.
constexpr std::size_t kMaxHandshakeResponseBytes = 64 * 1024;
// This comes to 8388608 bytes, against 65536 for a handshake answer.
constexpr std::size_t kMaxConfigurationResponseBytes = 8 * 1024 * 1024;

void Limit(engine::WebRequest& request, std::size_t maxBytes) {
    // Starts from the default limits and changes the response size alone; the whole set then goes
    // to the request.
    engine::WebRequestLimits limits;
    limits.maxResponseBytes = maxBytes;
    request.SetLimits(limits);
}

std::string ConfigAddress(const std::string& base, const std::string& appId, const std::string& appVersion,
                          const std::string& dataVersion) {
    using engine::WebRequests::EscapeValue;
    // The base is expected without a trailing slash, since the path added here begins with one.
    return base + "/config?coordinate.appId=" + EscapeValue(appId) +
           "&protocolVersion=2.0&coordinate.appVersion=" + EscapeValue(appVersion) +
           "&coordinate.dataVersion=" + EscapeValue(dataVersion);
}

}  // namespace

std::string EncodeFormBody(std::string_view text) {
    static constexpr std::string_view kEncoded = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string body;
    // The worst case is three characters for each input byte, so the string does not have to grow
    // in the loop.
    body.reserve(text.size() * 3);
    for (const char c : text) {
        // A plain char may be signed; without the cast a byte above 127 could be negative and
        // index outside the digit table.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            body += "%20";
        } else if (byte < 32 || byte > 126 || kEncoded.find(c) != std::string_view::npos) {
            // The high half of the byte comes first: '/' is 0x2F, so "a/b" becomes "a%2fb". A
            // character outside ASCII is encoded byte by byte, and '%' is itself in the list, so a
            // literal one cannot be mistaken for an escape.
            body += '%';
            body += kDigits[byte >> 4];
            body += kDigits[byte & 0x0F];
        } else {
            body += c;
        }
    }
    return body;
}

std::shared_ptr<engine::WebRequest> ClientId(const std::string& base, const std::string& appId,
                                             int timeoutSeconds) {
    auto request = engine::WebRequest::Post(base + "/clientId", EncodeFormBody("appId=" + appId));
    request->SetTimeout(timeoutSeconds);
    Limit(*request, kMaxHandshakeResponseBytes);
    return request;
}

std::shared_ptr<engine::WebRequest> DataVersion(const std::string& base, const std::string& appId,
                                                const std::string& appVersion, int timeoutSeconds) {
    // Uses the same address as a configuration download, but with a fixed data version and no
    // client id.
    auto request = engine::WebRequest::Get(ConfigAddress(base, appId, appVersion, "0.0.0"));
    request->SetTimeout(timeoutSeconds);
    Limit(*request, kMaxHandshakeResponseBytes);
    return request;
}

std::shared_ptr<engine::WebRequest> Configuration(const std::string& base, const std::string& appId,
                                                  const std::string& appVersion,
                                                  const std::string& dataVersion,
                                                  const std::string& clientId) {
    // The client id is appended here because the shared address builder does not take one.
    auto request =
        engine::WebRequest::Get(ConfigAddress(base, appId, appVersion, dataVersion) +
                                "&coordinate.clientId=" + engine::WebRequests::EscapeValue(clientId));
    Limit(*request, kMaxConfigurationResponseBytes);
    return request;
}

std::optional<std::string> ClassifyError(const engine::WebRequest& request, bool withUrl) {
    const std::string url = withUrl ? " :: url: " + request.Url() : std::string();
    // Both kinds of failure are ruled out before IsDone is asked, so being done counts as success
    // only when neither applies. A request that is neither failed nor done also gets an error
    // text.
    if (request.IsTransportError()) return "NetworkError: " + request.Error() + url;
    if (request.IsHttpError()) return "HttpError: " + request.Error() + url;
    if (request.IsDone()) return std::nullopt;
    return "Download didn't succeed, but also didn't failed correctly: " + request.Error();
}

std::int32_t ErrorCode(const engine::WebRequest& request) {
    return static_cast<std::int32_t>(request.ResponseCode());
}

}  // namespace MirelModules::GameConfiguration::ConfigServerRequests
