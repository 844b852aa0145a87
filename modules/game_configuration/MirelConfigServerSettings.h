#pragma once
// The settings of the remote configuration client: which app id and endpoint the requests go to,
// and the time limit of the handshake requests.
#include <cstdint>
#include <string>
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
    std::int32_t requestTimeout = 4;  // seconds, client id and data version requests
    std::vector<ConfigServerData> serverOptions;
    std::string selectedServerAppId;
    EServerType selectedServerType = EServerType::DEVELOPMENT;
    std::int32_t selectedIndex = 0;

    bool IsValid(std::vector<std::string>& errors) const;
};

}  // namespace MirelModules::GameConfiguration
