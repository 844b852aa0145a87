/*
 * Runs the handshake as a chain of at most two requests: one for a client id when none is stored,
 * then one for the data version. Each request carries the member function that takes its answer
 * and either starts the next step or reports the result. A failed or blank answer ends the chain
 * at the error callback. The controller must be owned by a shared_ptr, because each request takes
 * a share of it through shared_from_this.
 */
#include "modules/game_configuration/MirelConfigServerLoginController.h"

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/game_configuration/MirelConfigServerDataLoader.h"
#include "modules/game_configuration/TextParts.h"
#include "modules/game_configuration/WebRequestHelper.h"
#include "modules/game_configuration/internal/MirelConfigServerRequests.h"

namespace MirelModules::GameConfiguration {

using MirelModules::Analytics::GameConfigDebug;
namespace Requests = ConfigServerRequests;

void MirelConfigServerLoginController::Initialize(std::shared_ptr<const MirelConfigServerSettings> settings,
                                                  OnLogin onLogin, OnLoginError onLoginError) {
    m_settings = settings ? std::move(settings) : std::make_shared<MirelConfigServerSettings>();
    // Both callbacks are stored before anything is sent, since a request that cannot be sent may
    // answer at once.
    m_onLogin = std::move(onLogin);
    m_onLoginError = std::move(onLoginError);

    m_clientId = engine::Preferences().GetString(MirelConfigServerDataLoader::CACHED_CLIENT_ID_KEY, "");
    // A stored id saves the first request, so a returning player needs only the data version.
    if (!m_clientId.empty()) {
        GameConfigDebug::Log("Client id: " + engine::Log::Printable(m_clientId));
        DownloadConfigVersion();
        return;
    }
    GameConfigDebug::Log("CreateClientId");
    SendHandshakeRequest(Requests::ClientId(*m_settings), "client id",
                         &MirelConfigServerLoginController::OnClientIdIssued);
}

void MirelConfigServerLoginController::OnClientIdIssued(const std::string& clientId) {
    m_clientId = clientId;
    // Stored before the version is asked for, so a failure in that second request does not cost
    // the id.
    engine::Preferences().SetString(MirelConfigServerDataLoader::CACHED_CLIENT_ID_KEY, m_clientId);
    // The id is the service's text: escaped, so it cannot forge log lines.
    GameConfigDebug::Log("Client id: " + engine::Log::Printable(m_clientId));
    DownloadConfigVersion();
}

void MirelConfigServerLoginController::DownloadConfigVersion() {
    GameConfigDebug::Log("DownloadConfigVersion");
    SendHandshakeRequest(Requests::DataVersion(*m_settings, engine::Device().appVersion), "data version",
                         &MirelConfigServerLoginController::OnDataVersion);
}

void MirelConfigServerLoginController::OnDataVersion(const std::string& dataVersion) {
    m_dataVersion = dataVersion;
    if (m_onLogin) m_onLogin(m_clientId, m_dataVersion);
}

void MirelConfigServerLoginController::SendHandshakeRequest(std::shared_ptr<engine::WebRequest> request,
                                                            const char* what, AnswerStep onAnswer) {
    WebRequestHelper::StartWebRequest(
        std::move(request),
        // The controller stays alive until its request has been answered.
        [self = shared_from_this(), what, onAnswer](const engine::WebRequest& done) {
            // The address is left out of handshake error texts.
            std::optional<std::string> error = Requests::ClassifyError(done, false);
            // An empty id or version is no answer: used, it would serve the default silently or
            // ask for a configuration as nobody.
            if (!error && IsNullOrWhiteSpace(done.Text())) error = Requests::EmptyAnswerError(what);
            if (error) {
                if (self->m_onLoginError) self->m_onLoginError(Requests::ErrorCode(done), *error);
                // Stopping here keeps the outcomes exclusive: after an error no further step runs,
                // so the login callback is not reached.
                return;
            }
            ((*self).*onAnswer)(done.Text());
        },
        true);
}

void MirelConfigServerLoginController::ClearUserCache() {
    // The id in memory stays until the next Initialize, which reads the store again and finds
    // none.
    engine::Preferences().DeleteKey(MirelConfigServerDataLoader::CACHED_CLIENT_ID_KEY);
}

}  // namespace MirelModules::GameConfiguration
