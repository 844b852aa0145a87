#pragma once
// The three requests of the remote configuration service and how a finished one is classified.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WebRequest.h"

namespace MirelModules::GameConfiguration::ConfigServerRequests {

// The client id form body: "appId=" + app id, percent-encoded as a whole with lower-case digits
// (so it begins with "appId%3d").
std::string EncodeFormBody(std::string_view text);

// Every value put into an address is percent-encoded as a query value, so no app id, version or
// answer of the service can change which address is asked.
std::shared_ptr<engine::WebRequest> ClientId(const std::string& base, const std::string& appId,
                                             int timeoutSeconds);
std::shared_ptr<engine::WebRequest> DataVersion(const std::string& base, const std::string& appId,
                                                const std::string& appVersion, int timeoutSeconds);
std::shared_ptr<engine::WebRequest> Configuration(const std::string& base, const std::string& appId,
                                                  const std::string& appVersion,
                                                  const std::string& dataVersion,
                                                  const std::string& clientId);

// nullopt for a success; otherwise the error text ("NetworkError: ...", "HttpError: ...", ...),
// with " :: url: " + the address on the first two when withUrl is set.
std::optional<std::string> ClassifyError(const engine::WebRequest& request, bool withUrl);
// The response code cut to 32 bits.
std::int32_t ErrorCode(const engine::WebRequest& request);

}  // namespace MirelModules::GameConfiguration::ConfigServerRequests
