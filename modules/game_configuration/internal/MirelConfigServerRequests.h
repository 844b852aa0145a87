#pragma once
// The three requests of the remote configuration service and how a finished one is classified.
// Addresses, time limits, size caps and the redirect rule come from the server settings.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WebRequest.h"
#include "modules/game_configuration/MirelConfigServerSettings.h"

namespace MirelModules::GameConfiguration::ConfigServerRequests {

// The client id form body: "appId=" + app id, percent-encoded as a whole with lower-case digits
// (so it begins with "appId%3d").
std::string EncodeFormBody(std::string_view text);

// Every value put into an address is percent-encoded as a query value, so no app id, version or
// answer of the service can change which address is asked.
std::shared_ptr<engine::WebRequest> ClientId(const MirelConfigServerSettings& settings);
std::shared_ptr<engine::WebRequest> DataVersion(const MirelConfigServerSettings& settings,
                                                const std::string& appVersion);
std::shared_ptr<engine::WebRequest> Configuration(const MirelConfigServerSettings& settings,
                                                  const std::string& appVersion,
                                                  const std::string& dataVersion,
                                                  const std::string& clientId);

// nullopt for a success; otherwise the error text ("NetworkError: ...", "HttpError: ...", ...),
// with " :: url: " + the address on the first two when withUrl is set.
std::optional<std::string> ClassifyError(const engine::WebRequest& request, bool withUrl);
// The error text of an answer that came back fine but says nothing (an empty client id or version).
std::string EmptyAnswerError(std::string_view what);
// The response code cut to 32 bits.
std::int32_t ErrorCode(const engine::WebRequest& request);

}  // namespace MirelModules::GameConfiguration::ConfigServerRequests
