#include "modules/game_configuration/MirelConfigServerLoginController.h"

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/game_configuration/MirelConfigServerDataLoader.h"
#include "modules/game_configuration/MirelConfigServerRequests.h"
#include "modules/game_configuration/WebRequestHelper.h"

namespace MirelModules::GameConfiguration {

using MirelModules::Analytics::GameConfigDebug;
namespace Requests = ConfigServerRequests;

void MirelConfigServerLoginController::Initialize(std::shared_ptr<const MirelConfigServerSettings> settings,
                                                  OnLogin onLogin, OnLoginError onLoginError) {
    m_settings = settings ? std::move(settings) : std::make_shared<MirelConfigServerSettings>();
    m_onLogin = std::move(onLogin);
    m_onLoginError = std::move(onLoginError);

    m_clientId = engine::Preferences().GetString(MirelConfigServerDataLoader::CACHED_CLIENT_ID_KEY, "");
    if (!m_clientId.empty()) {
        GameConfigDebug::Log("Client id: " + m_clientId);
        DownloadConfigVersion();
        return;
    }
    GameConfigDebug::Log("CreateClientId");
    SendHandshakeRequest(
        Requests::ClientId(MirelConfigServerDataLoader::GetServerUrl(m_settings->selectedServerType),
                           m_settings->selectedServerAppId, m_settings->requestTimeout),
        &MirelConfigServerLoginController::OnClientIdIssued);
}

void MirelConfigServerLoginController::OnClientIdIssued(const std::string& clientId) {
    m_clientId = clientId;
    engine::Preferences().SetString(MirelConfigServerDataLoader::CACHED_CLIENT_ID_KEY, m_clientId);
    GameConfigDebug::Log("Client id: " + m_clientId);
    DownloadConfigVersion();
}

void MirelConfigServerLoginController::DownloadConfigVersion() {
    GameConfigDebug::Log("DownloadConfigVersion");
    SendHandshakeRequest(
        Requests::DataVersion(MirelConfigServerDataLoader::GetServerUrl(m_settings->selectedServerType),
                              m_settings->selectedServerAppId, engine::Device().appVersion,
                              m_settings->requestTimeout),
        &MirelConfigServerLoginController::OnDataVersion);
}

void MirelConfigServerLoginController::OnDataVersion(const std::string& dataVersion) {
    m_dataVersion = dataVersion;
    if (m_onLogin) m_onLogin(m_clientId, m_dataVersion);
}

void MirelConfigServerLoginController::SendHandshakeRequest(std::shared_ptr<engine::WebRequest> request,
                                                            AnswerStep onAnswer) {
    WebRequestHelper::StartWebRequest(
        std::move(request),
        // The controller stays alive until its request has been answered.
        [self = shared_from_this(), onAnswer](const engine::WebRequest& done) {
            if (auto error = Requests::ClassifyError(done, false)) {
                if (self->m_onLoginError) self->m_onLoginError(Requests::ErrorCode(done), *error);
                return;
            }
            ((*self).*onAnswer)(done.Text());
        },
        true);
}

void MirelConfigServerLoginController::ClearUserCache() {
    engine::Preferences().DeleteKey(MirelConfigServerDataLoader::CACHED_CLIENT_ID_KEY);
}

}  // namespace MirelModules::GameConfiguration
