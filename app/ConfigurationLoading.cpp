#include "app/ConfigurationLoading.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/TextForm.h"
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
    // Without the resource this stays at its defaults, so no service is asked unless the command
    // line names one.
    ServerChoice choice;
    if (const auto text = engine::Resources::LoadText(kConfigServerSettingsResource)) {
        try {
            choice.settings = GC::MirelConfigServerSettings::FromJson(*text);
            const auto root = nlohmann::json::parse(*text);
            const auto use = root.find("useConfigServer");
            // Only a JSON boolean true turns the service on: a missing key, the number 1 or the
            // string "true" all leave it off.
            choice.use = use != root.end() && use->is_boolean() && use->get<bool>();
        } catch (const std::exception& failure) {
            engine::Log::Error(std::string("The configuration client settings '") +
                               kConfigServerSettingsResource + "' do not read: " + failure.what());
            // The client settings may already be stored when a later step throws, so both members
            // go back to their defaults together.
            choice = {};
        }
    }
    // This comes after the catch so that a named address still counts when the asset is missing or
    // did not read.
    if (serverUrl) {
        choice.use = true;
        // The address overwrites the field that the selected server type picks: the production one
        // for PRODUCTION, the development one for any other type. The remaining settings stay as
        // read.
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

// Longer than the three deadlines together; only a fault elsewhere reaches it.
constexpr std::chrono::minutes kGiveUpAfter{2};

void LogChosen(const LoadedConfiguration& loaded) {
    if (!loaded.config) return;
    const auto& settings = loaded.config->settings;
    engine::Log::Info("Game configuration: variant '" + engine::Log::Printable(loaded.config->variant) +
                      "' (" + loaded.source + ")" +
                      (settings.empty()
                           ? std::string(", no settings")
                           : ", level time " + engine::TextForm::Of(settings.front().levelTime) + " s"));
}

}  // namespace

ConfigurationLoad::ConfigurationLoad(const std::optional<std::string>& serverUrl,
                                     const std::optional<std::string>& variant) {
    GC::OfflineConfigDataLoader offline;
    m_offline.source = "variant";
    try {
        if (variant) {
            m_offline.config = offline.LoadForcedVariant<ConfigData>(*variant);
            if (!m_offline.config)
                engine::Log::Error("The variant '" + *variant + "' has no configuration file");
        } else {
            m_offline.config = offline.Load<ConfigData>();
        }
    } catch (const GC::ConfigFormatError& failure) {
        MirelModules::Analytics::MirelDebug::LogError(std::string("Update config exception ") +
                                                      failure.what());
    }
    const std::string chosen = variant ? *variant : offline.LoadedVariant();
    if (!chosen.empty()) m_offline.resourcePath = offline.ResourcePathFor(chosen);
    m_chosenVariant = chosen;

    ServerChoice server = ReadServerChoice(serverUrl);
    if (server.use)
        m_server = std::make_shared<const GC::MirelConfigServerSettings>(std::move(server.settings));
}

void ConfigurationLoad::AskService(engine::Scene& scene) {
    if (!m_server || m_loader) return;
    // The remote client, with the offline variant's configuration as its default.
    auto fileSettings = std::make_shared<GC::GeneratedFileSettings>();
    if (!m_chosenVariant.empty())
        fileSettings->m_configName = fileSettings->GetNameForVariant(m_chosenVariant);
    m_servedPath = GC::GeneratedFileSettings::GetResourcePath(fileSettings->m_configName);
    m_loader = std::make_unique<GC::MirelConfigServerDataLoader>(m_server, fileSettings);
    m_loader->OnConfigDataLoadError = [this] { m_failed = true; };
    m_giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
    GC::WebRequestHelper::SetScene(&scene);
    m_loader->LoadAsync<ConfigData>(
        [this](std::shared_ptr<ConfigData> config) { m_served = std::move(config); }, Unplayable);
}

ConfigurationLoad::~ConfigurationLoad() {
    // Nothing else in the game sends requests through the helper; it must not outlive the scene.
    if (m_loader) GC::WebRequestHelper::SetScene(nullptr);
}

bool ConfigurationLoad::Done() {
    if (!m_loader) return !m_server;
    if (m_served || m_failed) {
        TakeServiceAnswer();
        return true;
    }
    if (std::chrono::steady_clock::now() < m_giveUp) return false;
    engine::Log::Error("The configuration service gave no answer in time");
    TakeServiceAnswer();
    return true;
}

// The service's configuration (or its cache's, or the default's) wins over the variant's; with no
// answer at all, the variant's plays.
void ConfigurationLoad::TakeServiceAnswer() {
    if (m_served || !m_offline.config) {
        m_offline = {std::move(m_served), m_servedPath, SourceName(m_loader->LastSource())};
    }
    GC::WebRequestHelper::SetScene(nullptr);
    m_loader.reset();
    m_server.reset();
}

LoadedConfiguration ConfigurationLoad::Take() {
    LoadedConfiguration loaded = std::move(m_offline);
    m_offline = {};
    LogChosen(loaded);
    return loaded;
}

}  // namespace game
