/*
 * Compares the service's data version with the cached one to decide where the configuration text
 * comes from. A full load sets up the parser, runs the handshake, then downloads or serves the
 * cached text; a failed handshake or download leads to one fallback chain. Whatever the source,
 * the text is parsed first, the source is recorded next and the caller is told last. The cached
 * text and its version live in the preferences store and are written and deleted as a pair.
 */
#include "modules/game_configuration/MirelConfigServerDataLoader.h"

#include <exception>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/game_configuration/WebRequestHelper.h"
#include "modules/game_configuration/internal/MirelConfigServerRequests.h"

namespace MirelModules::GameConfiguration {

using MirelModules::Analytics::GameConfigDebug;
namespace Requests = ConfigServerRequests;

std::string MirelConfigServerDataLoader::GetServerUrl(EServerType serverType) {
    return MirelConfigServerSettings().GetServerUrl(serverType);
}

const MirelConfigServerSettings& MirelConfigServerDataLoader::Settings() const {
    // One default object lasts for the whole process, so the returned reference stays valid after
    // the call.
    static const MirelConfigServerSettings defaults;
    return m_configServerSettings ? *m_configServerSettings : defaults;
}

MirelConfigServerDataLoader::MirelConfigServerDataLoader(
    std::shared_ptr<const MirelConfigServerSettings> configServerSettings,
    std::shared_ptr<const GeneratedFileSettings> fileSettings,
    std::shared_ptr<GameConfigurationTracker> tracker)
    : ADataLoader(std::move(tracker)),
      m_configServerSettings(std::move(configServerSettings)),
      m_fileSettings(std::move(fileSettings)) {}

// The destructor body runs before the members are destroyed, so a late completion cannot reach a
// partly destroyed loader.
MirelConfigServerDataLoader::~MirelConfigServerDataLoader() { m_liveness.End(); }

void MirelConfigServerDataLoader::SetUp(std::unique_ptr<IGenericServerDataParser> parser) {
    // Read anew for each load, because a finished download updates the store and leaves this
    // member as it was.
    m_cachedDataVersion = engine::Preferences().GetString(CACHED_DATA_VERSION_KEY, "");
    m_dataParser = std::move(parser);
    m_cacheConfirmed = false;
}

void MirelConfigServerDataLoader::StartFullLoad() {
    try {
        LoginToMirelServer();
    } catch (const std::exception& failure) {
        GameConfigDebug::LogException(failure);
        FallBack();
    }
}

void MirelConfigServerDataLoader::LoginToMirelServer() {
    m_loginController = std::make_shared<MirelConfigServerLoginController>();
    // A pending request keeps the controller alive, so the controller can outlive the loader; its
    // callbacks therefore hold a watch instead of a plain pointer.
    const engine::LiveRef<MirelConfigServerDataLoader> self = m_liveness.Watch(this);
    m_loginController->Initialize(
        m_configServerSettings,
        [self](const std::string& clientId, const std::string& dataVersion) {
            if (auto* loader = self.Get()) loader->OnLogin(clientId, dataVersion);
        },
        [self](std::int32_t code, const std::string& error) {
            if (auto* loader = self.Get()) loader->OnLoginError(code, error);
        });
}

void MirelConfigServerDataLoader::OnLogin(const std::string& clientId, const std::string& dataVersion) {
    m_clientId = clientId;
    m_dataVersion = dataVersion;
    // With "1.4" cached and "1.5" named by the service, the text is downloaded; with "1.5" on both
    // sides the cached text is tried. An empty cache reads as an empty version, and the handshake
    // refuses blank answers, so the two differ on a first start and it downloads.
    if (m_cachedDataVersion != m_dataVersion) {
        DownloadConfig();
        return;
    }
    switch (TryServeCachedText()) {
        case CachedText::Served:
            m_cacheConfirmed = true;
            return;
        case CachedText::Dropped:
            DownloadConfig();
            return;
        case CachedText::Missing:
            if (!TryLoadDefaultConfig()) DownloadConfig();
            return;
    }
}

void MirelConfigServerDataLoader::OnLoginError(std::int32_t code, const std::string& error) {
    GameConfigDebug::LogError("Login Error: " + std::to_string(code) + " :: " + error);
    FallBack();
}

void MirelConfigServerDataLoader::OnGameConfigError(std::int32_t code, const std::string& error) {
    GameConfigDebug::LogError("Couldn't load game config from server: erroCorde = " + std::to_string(code) +
                              " :: " + error);
    FallBack();
}

void MirelConfigServerDataLoader::FallBack() {
    // The error callback may be unset, and it runs only after both the cached text and the default
    // configuration have failed.
    if (!TryLoadCachedConfig() && OnConfigDataLoadError) OnConfigDataLoadError();
}

void MirelConfigServerDataLoader::DownloadConfig() {
    GameConfigDebug::Log("DownloadConfig");
    // The request names the version the handshake has just returned, which is also the version
    // stored beside the text once it parses.
    auto request =
        Requests::Configuration(Settings(), engine::Device().appVersion, m_dataVersion, m_clientId);
    const engine::LiveRef<MirelConfigServerDataLoader> self = m_liveness.Watch(this);
    WebRequestHelper::StartWebRequest(
        std::move(request),
        [self](const engine::WebRequest& done) {
            auto* loader = self.Get();
            if (!loader) return;
            if (auto error = Requests::ClassifyError(done, true)) {
                loader->OnGameConfigError(Requests::ErrorCode(done), *error);
            } else {
                loader->OnConfigDownloaded(done.Text());
            }
        },
        true);
}

void MirelConfigServerDataLoader::OnConfigDownloaded(const std::string& text) {
    // Parsed before it is cached: a text that never parses must not be served on every later start.
    const std::function<void()> report = ParseOrLog(text);
    if (!report) {
        FallBack();
        return;
    }
    auto& prefs = engine::Preferences();
    // The stored version must describe the stored text, since OnLogin takes equal versions to mean
    // that no download is needed.
    prefs.SetString(CACHED_GAME_CONFIG_KEY, text);
    prefs.SetString(CACHED_DATA_VERSION_KEY, m_dataVersion);
    prefs.Save();
    GameConfigDebug::Log("Returning Mirel server config");
    // Set before the report, so a callback that asks LastSource gets the source of the
    // configuration it is being handed.
    m_lastSource = EConfigSource::Server;
    report();
}

std::function<void()> MirelConfigServerDataLoader::ParseOrLog(const std::string& text) {
    try {
        // Parsing is kept apart from reporting so that a caller can act in between, as
        // OnConfigDownloaded does to fill the cache. SetUp must have supplied the parser by now.
        return m_dataParser->Parse(text);
    } catch (const std::exception& failure) {
        GameConfigDebug::LogException(failure);
        return {};
    }
}

bool MirelConfigServerDataLoader::TryParseAndReport(const std::string& text, EConfigSource source) {
    const std::function<void()> report = ParseOrLog(text);
    // A text that does not parse leaves the last source unchanged, so it keeps naming the
    // configuration that was reported.
    if (!report) return false;
    m_lastSource = source;
    report();
    return true;
}

bool MirelConfigServerDataLoader::TryLoadCachedConfig() {
    // A missing and a dropped text both lead to the default configuration here; unlike OnLogin,
    // this path starts no download.
    return TryServeCachedText() == CachedText::Served || TryLoadDefaultConfig();
}

MirelConfigServerDataLoader::CachedText MirelConfigServerDataLoader::TryServeCachedText() {
    auto& prefs = engine::Preferences();
    // Only an absent key counts as missing; a stored empty text goes to the parser like any other.
    if (!prefs.HasKey(CACHED_GAME_CONFIG_KEY)) return CachedText::Missing;
    GameConfigDebug::Log("Returning Cached config");
    if (TryParseAndReport(prefs.GetString(CACHED_GAME_CONFIG_KEY, ""), EConfigSource::Cache)) {
        return CachedText::Served;
    }
    GameConfigDebug::LogError("The cached configuration does not read; it is dropped");
    ClearConfigCache();
    // ClearConfigCache deletes only the stored entries, so the copy read by SetUp is emptied too
    // and no longer names a version whose text is gone.
    m_cachedDataVersion.clear();
    return CachedText::Dropped;
}

bool MirelConfigServerDataLoader::TryLoadDefaultConfig() {
    const GeneratedFileSettings defaults;
    // Without file settings the default name is used, which gives "Configs/GameConfig".
    const std::string path = GeneratedFileSettings::GetResourcePath(
        m_fileSettings ? m_fileSettings->m_configName : defaults.m_configName);
    const auto text = GeneratedFileSettings::LoadResource(path);
    if (!text) return false;
    GameConfigDebug::Log("Returning Default config");
    return TryParseAndReport(*text, EConfigSource::Default);
}

void MirelConfigServerDataLoader::ClearConfigCache() {
    auto& prefs = engine::Preferences();
    // The client id has its own key and is kept, so the next handshake can go straight to the data
    // version.
    prefs.DeleteKey(CACHED_GAME_CONFIG_KEY);
    prefs.DeleteKey(CACHED_DATA_VERSION_KEY);
    prefs.Save();
}

void MirelConfigServerDataLoader::ClearUserCache() {
    // Forgetting the id touches the preferences store alone, so a controller that was never
    // initialized is enough.
    if (!m_loginController) m_loginController = std::make_shared<MirelConfigServerLoginController>();
    m_loginController->ClearUserCache();
}

bool MirelConfigServerDataLoader::IsValid(std::vector<std::string>& errors) const {
    errors.clear();
    std::vector<std::string> inner;
    // The detailed reasons stay in `inner` and are not passed on. Absent settings count as invalid
    // here, although a load would replace them with defaults.
    if (!m_configServerSettings || !m_configServerSettings->IsValid(inner)) {
        errors.emplace_back("Invalid Config Server Settings");
    }
    if (!m_fileSettings || !m_fileSettings->IsValid(inner)) errors.emplace_back("Invalid File settings");
    return errors.empty();
}

}  // namespace MirelModules::GameConfiguration
