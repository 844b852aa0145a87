#pragma once
// Loads the configuration from the remote configuration service: a client-id handshake, the data
// version, and a download only when the version differs from the cached copy's. Falls back to the
// cached text, then to the default configuration among the built-in resources. Results arrive
// only through the callbacks; the load operations return at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Liveness.h"
#include "modules/game_configuration/ADataLoader.h"
#include "modules/game_configuration/GeneratedFileSettings.h"
#include "modules/game_configuration/MirelConfigServerLoginController.h"
#include "modules/game_configuration/MirelConfigServerSettings.h"

namespace MirelModules::GameConfiguration {

// Where the configuration handed to the caller last came from.
enum class EConfigSource { None, Server, Cache, Default };

class MirelConfigServerDataLoader final : public ADataLoader {
public:
    static constexpr const char* CACHED_CLIENT_ID_KEY = "MIREL_CACHED_CLIENT_ID";
    static constexpr const char* CACHED_GAME_CONFIG_KEY = "MIREL_CACHED_GAME_CONFIG ";
    static constexpr const char* CACHED_DATA_VERSION_KEY = "MIREL_CACHED_DATA_VERSION";

    // Called when no configuration at all could be provided.
    std::function<void()> OnConfigDataLoadError;

    MirelConfigServerDataLoader(
        std::shared_ptr<const MirelConfigServerSettings> configServerSettings,
        std::shared_ptr<const GeneratedFileSettings> fileSettings,
        std::shared_ptr<GameConfigurationTracker> tracker = GameConfigurationTracker::Instance());
    ~MirelConfigServerDataLoader() override;

    // Never throws: a failure to start the handshake is logged and falls back like a failed
    // request (cached text, default configuration, else OnConfigDataLoadError). A text that
    // `unplayable` refuses (see JsonDataParser) is a failed answer: neither cached nor handed on.
    template <typename T>
    void LoadAsync(std::function<void(std::shared_ptr<T>)> onLoaded,
                   typename JsonDataParser<T>::Unplayable unplayable = {}) {
        SetUp(std::make_unique<JsonDataParser<T>>(std::move(onLoaded), m_tracker, std::move(unplayable)));
        StartFullLoad();
    }
    template <typename T>
    void LoadCachedDataAsync(std::function<void(std::shared_ptr<T>)> onLoaded) {
        SetUp(std::make_unique<JsonDataParser<T>>(std::move(onLoaded), m_tracker));
        TryLoadCachedConfig();
    }
    template <typename T>
    void LoadDefaultDataAsync(std::function<void(std::shared_ptr<T>)> onLoaded) {
        SetUp(std::make_unique<JsonDataParser<T>>(std::move(onLoaded), m_tracker));
        TryLoadDefaultConfig();
    }

    void ClearConfigCache();
    void ClearUserCache();

    // The source of the configuration reported last by this loader (None before the first).
    EConfigSource LastSource() const { return m_lastSource; }
    // Whether the cached text reported last is the one the service names now: the service answered
    // and its configuration has not changed since it was cached (a source of Cache either way).
    bool CacheConfirmedByService() const { return m_cacheConfirmed; }

    // The default endpoint base address (ending in "/configuration-feeder"): PRODUCTION selects
    // the production one, anything else the development one. A loader asks the addresses of its
    // own settings (MirelConfigServerSettings::GetServerUrl).
    static std::string GetServerUrl(EServerType serverType);

    bool IsValid(std::vector<std::string>& errors) const override;

private:
    // What the cache held when asked for its text.
    enum class CachedText { Served, Missing, Dropped };

    void SetUp(std::unique_ptr<IGenericServerDataParser> parser);
    void StartFullLoad();
    void LoginToMirelServer();
    void OnLogin(const std::string& clientId, const std::string& dataVersion);
    void OnLoginError(std::int32_t code, const std::string& error);
    void OnGameConfigError(std::int32_t code, const std::string& error);
    void DownloadConfig();
    void OnConfigDownloaded(const std::string& text);
    void FallBack();
    bool TryLoadCachedConfig();
    // Serves the cached text; a text that no longer reads is dropped with its version, so the next
    // load downloads again instead of meeting it on every start.
    CachedText TryServeCachedText();
    bool TryLoadDefaultConfig();
    const MirelConfigServerSettings& Settings() const;
    // Parses the text (it becomes current) and returns the step that reports it; a text that does
    // not parse is logged and gives an empty step.
    std::function<void()> ParseOrLog(const std::string& text);
    // Parses and reports; a text that does not parse is logged and gives false.
    bool TryParseAndReport(const std::string& text, EConfigSource source);

    std::shared_ptr<const MirelConfigServerSettings> m_configServerSettings;
    std::shared_ptr<const GeneratedFileSettings> m_fileSettings;
    std::unique_ptr<IGenericServerDataParser> m_dataParser;
    std::string m_clientId;
    std::string m_dataVersion;
    std::string m_cachedDataVersion;
    std::shared_ptr<MirelConfigServerLoginController> m_loginController;
    EConfigSource m_lastSource = EConfigSource::None;
    bool m_cacheConfirmed = false;
    // Completions of requests that outlive the loader find it gone and do nothing.
    engine::Liveness m_liveness;
};

}  // namespace MirelModules::GameConfiguration
