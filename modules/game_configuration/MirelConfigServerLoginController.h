#pragma once
// The handshake with the remote configuration service: the client id (issued once and kept in
// the preferences store), then the current data version.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "modules/game_configuration/MirelConfigServerSettings.h"

namespace engine {
class WebRequest;
}

namespace MirelModules::GameConfiguration {

class MirelConfigServerLoginController
    : public std::enable_shared_from_this<MirelConfigServerLoginController> {
public:
    using OnLogin = std::function<void(const std::string& clientId, const std::string& dataVersion)>;
    using OnLoginError = std::function<void(std::int32_t code, const std::string& error)>;

    // Keeps the three and starts the handshake; the callbacks come from later frames (or at once
    // when a request cannot be sent).
    void Initialize(std::shared_ptr<const MirelConfigServerSettings> settings, OnLogin onLogin,
                    OnLoginError onLoginError);

    const std::string& clientId() const { return m_clientId; }
    const std::string& dataVersion() const { return m_dataVersion; }

    // Forgets the client id (not forced to disk); the next handshake asks for a new one.
    void ClearUserCache();

private:
    using AnswerStep = void (MirelConfigServerLoginController::*)(const std::string& answer);

    void DownloadConfigVersion();
    void OnClientIdIssued(const std::string& clientId);
    void OnDataVersion(const std::string& dataVersion);
    // Sends one handshake request: a failed one goes to the login error callback, the answer text
    // of a successful one to `onAnswer`.
    // `what` names the answer in the error text of an empty one.
    void SendHandshakeRequest(std::shared_ptr<engine::WebRequest> request, const char* what,
                              AnswerStep onAnswer);

    std::shared_ptr<const MirelConfigServerSettings> m_settings;
    OnLogin m_onLogin;
    OnLoginError m_onLoginError;
    std::string m_clientId;
    std::string m_dataVersion;
};

}  // namespace MirelModules::GameConfiguration
