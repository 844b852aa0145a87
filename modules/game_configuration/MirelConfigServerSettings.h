#pragma once
// The settings of the remote configuration client: which app id and endpoint the requests go to,
// the time limits and size caps of the requests, and whether redirects are followed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MirelModules::GameConfiguration {

enum class EServerType : std::int32_t { DEVELOPMENT = 0, PRODUCTION = 1 };

struct ConfigServerData {
    std::string serverName;
    std::string appId;
    EServerType serverType = EServerType::DEVELOPMENT;

    // The name does not count.
    friend bool operator==(const ConfigServerData& a, const ConfigServerData& b) {
        return a.appId == b.appId && a.serverType == b.serverType;
    }
};

class MirelConfigServerSettings {
public:
    // Neither default names a live service: a build that ships sets its own.
    static constexpr const char* DEFAULT_DEVELOPMENT_URL =
        "https://config-dev.siegepath.invalid/configuration-feeder";
    static constexpr const char* DEFAULT_PRODUCTION_URL =
        "https://config.siegepath.invalid/configuration-feeder";

    std::int32_t requestTimeout = 4;  // seconds, client id and data version requests
    // Seconds the configuration download may take as a whole, so a service that answers a few bytes
    // at a time fails like a silent one.
    std::int32_t configRequestTimeout = 30;
    std::vector<ConfigServerData> serverOptions;
    std::string selectedServerAppId;
    EServerType selectedServerType = EServerType::DEVELOPMENT;
    std::int32_t selectedIndex = 0;
    // Endpoint base addresses, each ending in "/configuration-feeder".
    std::string developmentServerUrl = DEFAULT_DEVELOPMENT_URL;
    std::string productionServerUrl = DEFAULT_PRODUCTION_URL;
    // Largest answers taken: a client id or data version is short, a configuration text is not.
    std::size_t maxHandshakeResponseBytes = 64 * 1024;
    std::size_t maxConfigResponseBytes = 8 * 1024 * 1024;
    // Redirects are followed only to the scheme, host and port of the request; false follows none.
    bool followRedirects = true;

    // PRODUCTION selects the production address, anything else the development one.
    const std::string& GetServerUrl(EServerType serverType) const {
        return serverType == EServerType::PRODUCTION ? productionServerUrl : developmentServerUrl;
    }

    bool IsValid(std::vector<std::string>& errors) const;

    // The data-asset form: one JSON object with the field names as keys; a missing key keeps its
    // default. Throws ConfigFormatError for a text that does not read or a value of the wrong type.
    static MirelConfigServerSettings FromJson(std::string_view text);
    std::string ToJson() const;
};

}  // namespace MirelModules::GameConfiguration
