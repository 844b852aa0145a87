#include "app/ConfigurationLoading.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/TextForm.h"
#include "engine/platform/WebRequest.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/game_configuration/MirelConfigServerDataLoader.h"
#include "modules/game_configuration/OfflineConfigDataLoader.h"
#include "modules/game_configuration/WebRequestHelper.h"

namespace game {

namespace {

namespace GC = MirelModules::GameConfiguration;
using GC::ConfigData;

struct ServerChoice {
    bool use = false;
    GC::MirelConfigServerSettings settings;
};

// The built-in settings are the client's settings asset plus "useConfigServer". Settings that do
// not read leave the game on its built-in configuration (logged); --config-server still names one.
ServerChoice ReadServerChoice(const std::optional<std::string>& serverUrl) {
    ServerChoice choice;
    if (const auto text = engine::Resources::LoadText(kConfigServerSettingsResource)) {
        try {
            choice.settings = GC::MirelConfigServerSettings::FromJson(*text);
            const auto root = nlohmann::json::parse(*text);
            const auto use = root.find("useConfigServer");
            choice.use = use != root.end() && use->is_boolean() && use->get<bool>();
        } catch (const std::exception& failure) {
            engine::Log::Error(std::string("The configuration client settings '") +
                               kConfigServerSettingsResource + "' do not read: " + failure.what());
            choice = {};
        }
    }
    if (serverUrl) {
        choice.use = true;
        auto& settings = choice.settings;
        (settings.selectedServerType == GC::EServerType::PRODUCTION ? settings.productionServerUrl
                                                                    : settings.developmentServerUrl) =
            *serverUrl;
    }
    return choice;
}

const char* SourceName(GC::EConfigSource source) {
    switch (source) {
        case GC::EConfigSource::Server:
            return "service";
        case GC::EConfigSource::Cache:
            return "cache";
        case GC::EConfigSource::Default:
            return "default";
        case GC::EConfigSource::None:
            break;
    }
    return "none";
}

// A configuration this game cannot play, whatever the service says: it is refused like a text that
// does not read, so it is neither cached nor preferred to the built-in variant.
std::string Unplayable(const ConfigData& config) {
    if (config.settings.empty()) return "has no settings";
    if (config.weapons.empty()) return "has no weapons";
    return {};
}

// The remote client, with the offline variant's configuration as its default. Web requests are
// polled here, before the first frame: the game cannot start without its configuration, and every
// request has a deadline of its own.
LoadedConfiguration LoadFromService(engine::Scene& scene, const GC::MirelConfigServerSettings& settings,
                                    const std::string& variant) {
    auto fileSettings = std::make_shared<GC::GeneratedFileSettings>();
    if (!variant.empty()) fileSettings->m_configName = fileSettings->GetNameForVariant(variant);
    GC::MirelConfigServerDataLoader loader(std::make_shared<const GC::MirelConfigServerSettings>(settings),
                                           fileSettings);
    std::shared_ptr<ConfigData> loaded;
    bool failed = false;
    loader.OnConfigDataLoadError = [&failed] { failed = true; };
    GC::WebRequestHelper::SetScene(&scene);
    loader.LoadAsync<ConfigData>(
        [&loaded](std::shared_ptr<ConfigData> config) { loaded = std::move(config); }, Unplayable);
    // Longer than the three deadlines together; only a fault elsewhere reaches it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!loaded && !failed && std::chrono::steady_clock::now() < giveUp) {
        engine::WebRequests::Poll();
        if (!loaded && !failed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!loaded && !failed) engine::Log::Error("The configuration service gave no answer in time");
    // Nothing else in the game sends requests through the helper; it must not outlive the scene.
    GC::WebRequestHelper::SetScene(nullptr);
    return {loaded, GC::GeneratedFileSettings::GetResourcePath(fileSettings->m_configName),
            SourceName(loader.LastSource())};
}

}  // namespace

LoadedConfiguration LoadGameConfiguration(engine::Scene& scene, const std::optional<std::string>& serverUrl,
                                          const std::optional<std::string>& variant) {
    GC::OfflineConfigDataLoader offline;
    LoadedConfiguration result;
    result.source = "variant";
    try {
        if (variant) {
            result.config = offline.LoadForcedVariant<ConfigData>(*variant);
            if (!result.config)
                engine::Log::Error("The variant '" + *variant + "' has no configuration file");
        } else {
            result.config = offline.Load<ConfigData>();
        }
    } catch (const GC::ConfigFormatError& failure) {
        MirelModules::Analytics::MirelDebug::LogError(std::string("Update config exception ") +
                                                      failure.what());
    }
    const std::string chosen = variant ? *variant : offline.LoadedVariant();
    if (!chosen.empty()) result.resourcePath = offline.ResourcePathFor(chosen);

    const ServerChoice server = ReadServerChoice(serverUrl);
    if (server.use) {
        LoadedConfiguration remote = LoadFromService(scene, server.settings, chosen);
        if (remote.config || !result.config) result = std::move(remote);
    }
    if (result.config) {
        const auto& settings = result.config->settings;
        engine::Log::Info("Game configuration: variant '" + engine::Log::Printable(result.config->variant) +
                          "' (" + result.source + ")" +
                          (settings.empty()
                               ? std::string(", no settings")
                               : ", level time " + engine::TextForm::Of(settings.front().levelTime) + " s"));
    }
    return result;
}

}  // namespace game
