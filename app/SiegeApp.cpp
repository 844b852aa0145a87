#include "app/SiegeApp.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/ConfigurationLoading.h"
#include "app/ModuleSetup.h"
#include "app/run/ConsentPreview.h"
#include "app/run/QuitSignalWatch.h"
#include "app/run/ReplayOptions.h"
#include "app/run/ScreenshotShot.h"
#include "app/run/WindowPlay.h"
#include "battle/ProjectInstaller.h"
#include "battle/scene/GameAssets.h"
#include "battle/scene/GameScene.h"
#include "drivers/AutoplayRun.h"
#include "drivers/Autoplayer.h"
#include "drivers/MatchState.h"
#include "drivers/ReplayPlay.h"
#include "drivers/RunRecording.h"
#include "engine/audio/Sound.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/AppDirectories.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Notification.h"
#include "engine/render/ArtLibrary.h"
#include "engine/services/EngineServices.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/game_configuration/Config.h"
#include "screens/SoundSettings.h"
#include "units/troops/TroopTemplates.h"
#include "vocabulary/SoundCues.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// The resources beside the binary (a build), else where the package installs them (share/siegepath
// beside bin/), else the source tree's.
fs::path GameResourceRoot() {
    const fs::path beside = engine::ResourceRootBesideExecutable({});
    if (!beside.empty()) return beside;
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed =
            executable.parent_path().parent_path() / "share" / "siegepath" / "resources";
        if (fs::is_directory(installed, error)) return installed;
    }
    return SIEGE_RESOURCE_DIR;
}

std::unique_ptr<engine::IPreferencesStore> OpenPreferences(const AppOptions& options) {
    const auto dataDir = ResolveDataDir(options);
    if (dataDir) {
        std::error_code error;
        fs::create_directories(*dataDir, error);
        if (!error)
            return engine::MakeSqlitePreferencesStore((fs::path(*dataDir) / "preferences.sqlite").string());
        engine::Log::Warning("Cannot create the data dir " + *dataDir + " (" + error.message() +
                             "); preferences are kept in memory for this run");
    } else {
        engine::Log::Warning("No data dir (no HOME); preferences are kept in memory for this run");
    }
    return engine::MakeMemoryPreferencesStore();
}

// The full log goes to siegepath.log in the data dir; the terminal shows warnings and errors (all
// of it with --verbose).
engine::LogRouting LogRoutingFor(const AppOptions& options) {
    engine::LogRouting routing;
    routing.terminalLevel = options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning;
    // A replay keeps out of the player's data dir unless one is named for it.
    std::optional<std::string> dataDir =
        options.replayFile && !options.dataDir ? std::nullopt : ResolveDataDir(options);
    if (dataDir) {
        std::error_code ignored;  // a data dir that cannot be made is reported by the preferences
        fs::create_directories(*dataDir, ignored);
        routing.filePath = (fs::path(*dataDir) / "siegepath.log").string();
    }
    return routing;
}

// The device facts with this machine's id: the session record is only valid with a device id, so it
// must be known before analytics starts.
engine::DeviceInfo DeviceFor(const std::string& dataDir) {
    if (!dataDir.empty()) {
        std::error_code ignored;  // a data dir that cannot be made is reported by the preferences
        fs::create_directories(dataDir, ignored);
    }
    engine::DeviceInfo device = engine::Device();
    // Named before the device id, which is keyed by the app's name.
    device.productName = "Siegepath";
    engine::SetDevice(device);
    if (device.deviceId.empty()) device.deviceId = engine::ReadMachineDeviceId(dataDir);
    return device;
}

// Every cue is loaded (and so checked) in every run; a broken file is named and only its sound is
// missing. Headless and muted runs never open an audio device.
void LoadSounds() {
    for (const std::string_view cue : SoundCues::All) {
        try {
            engine::Sound::Load({cue});
        } catch (const std::runtime_error& error) {
            engine::Log::Error(error.what());
        }
    }
}

// The configuration's armies, or with --army the stress scene's: that many soldiers in every army of
// both sides at every level, in square blocks packed close enough to stand between the castles
// with room to march (own soldiers do not touch each other).
MirelModules::GameConfiguration::Armies ArmiesForRun(MirelModules::GameConfiguration::Armies armies,
                                                     const AppOptions& options) {
    if (!options.army) return armies;
    constexpr float kLargestBlockSide = 3.4f;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(*options.army))));
    const float widestGap = side > 1 ? kLargestBlockSide / static_cast<float>(side - 1) : 1.0f;
    armies.soldiers = *options.army;
    armies.maxRedSoldiers = *options.army;
    armies.redSoldiersPerLevel = 0.0f;
    armies.formations = "Block";
    armies.spacing = std::min(1.0f, widestGap / TroopFormationShapes::kGap);
    return armies;
}

}  // namespace

// Declared so that what others point at outlives them: the input backends outlive the services'
// input system, the services outlive the run modes' hooks into the loop.
struct SiegeApp::Parts {
    // The analytics sender stores what is not yet accepted while the preferences store is still there.
    ~Parts() { MirelModules::Analytics::StopSendingAnalytics(); }

    engine::ScriptedInput autoplayInput;
    std::optional<ReplayPlay> replay;
    std::optional<WindowPlay> window;
    std::unique_ptr<engine::EngineServices> services;
    // While the configuration service has not answered. After the services: it goes before the
    // scene its requests run in.
    std::optional<ConfigurationLoad> configuration;
    std::optional<RunRecording> recording;
    std::optional<QuitSignalWatch> signals;
    std::optional<ConsentPreview> consent;
    std::optional<ScreenshotShot> screenshot;
    std::optional<AutoplayRun> autoplay;
    engine::Subscription quitWatch;
    engine::Subscription pauseWatch;
    // Built from the scene's data once that has been read.
    std::optional<GameAssets> assets;
    bool quitAnnounced = false;
    bool windowPaused = false;
    bool configurationError = false;
    bool begun = false;
    std::optional<int> stoppedWith;
    long long framesRun = 0;
    std::string error;
};

SiegeApp::SiegeApp(AppOptions options, bool routeLog)
    : m_options(std::move(options)), m_routeLog(routeLog), m_output(&std::cout) {}

SiegeApp::~SiegeApp() = default;

engine::Scene& SiegeApp::GetScene() { return m_parts->services->GetScene(); }
GameAssets& SiegeApp::Assets() { return *m_parts->assets; }
engine::FrameLoop& SiegeApp::Loop() { return m_parts->services->Loop(); }
void SiegeApp::SetDrawsEveryFrame(bool drawn) {
    m_parts->services->Renderer()->SetDrawOnlyForScreenshots(!drawn);
}
engine::ScriptedInput& SiegeApp::ScriptedPlayerInput() { return m_parts->autoplayInput; }
bool SiegeApp::ShowsConfigurationError() const { return m_parts && m_parts->configurationError; }
bool SiegeApp::LoadsConfiguration() const { return m_parts && m_parts->configuration; }
const std::string& SiegeApp::Error() const {
    static const std::string none;
    return m_parts ? m_parts->error : none;
}

bool SiegeApp::Fail(std::string error) {
    m_parts->error = std::move(error);
    engine::Log::Error(m_parts->error);
    return false;
}

bool SiegeApp::Start(engine::IInputBackend* input) {
    m_parts = std::make_unique<Parts>();
    Parts& p = *m_parts;
    std::string replayError;
    if (m_options.replayFile) {
        try {
            p.replay.emplace(*m_options.replayFile);
            if (const std::string refused = ApplyRecordedOptions(p.replay->Header(), m_options);
                !refused.empty())
                replayError = "cannot play the replay " + *m_options.replayFile + ": " + refused;
        } catch (const std::runtime_error& failure) {
            p.replay.reset();
            replayError = failure.what();
        }
    }
    // A recorded run always has a seed, so that its replay draws the same numbers.
    if (m_options.recordFile && !m_options.seed) m_options.seed = std::random_device{}();
    if (!BuildServices(input)) return false;
    if (!replayError.empty()) return Fail(replayError);
    if (m_options.recordFile)
        p.recording.emplace(*m_options.recordFile,
                            RecordingHeader(m_options, p.services->Preferences().Entries()));
    // A replay writes no analytics log unless a data dir is named for it.
    SetUpModules(p.replay && !m_options.dataDir ? std::string() : ResolveDataDir(m_options).value_or(""));
    // A replay plays what was recorded and sends nothing anywhere.
    MirelModules::Analytics::SetAnalyticsServer(p.replay ? std::optional<std::string>("")
                                                         : m_options.analyticsServer);
    p.quitWatch = engine::AppLifecycle::Quitting().Add([&p] { p.quitAnnounced = true; });
    // A window without focus pauses the game: its clock stands still (the scene shows why).
    p.pauseWatch = engine::AppLifecycle::Paused().Add([this, &p](bool paused) {
        p.windowPaused = paused;
        UpdateGameClock();
    });
    LoadSounds();
    // The player's sound switches, kept from an earlier run.
    SoundSettings::ApplyStored();
    if (p.services->Audio()) engine::Sound::PlayMusic(SoundCues::MusicLoop);
    ChooseInput(input);
    if (!LoadSceneContent()) return false;
    return StartConfiguration();
}

bool SiegeApp::BuildServices(engine::IInputBackend* input) {
    Parts& p = *m_parts;
    const bool headless = m_options.headless;
    const std::string dataDir =
        p.replay && !m_options.dataDir ? std::string() : ResolveDataDir(m_options).value_or(std::string());
    engine::EngineServicesSetup setup;
    setup.seed = m_options.seed;
    if (m_routeLog) setup.logRouting = LogRoutingFor(m_options);
    setup.resourceRoot = GameResourceRoot();
    setup.device = DeviceFor(dataDir);
    setup.openPreferences = [this, &p] {
        return p.replay ? p.replay->OpenPreferences() : OpenPreferences(m_options);
    };
    setup.timeMode = headless ? engine::Time::Mode::Virtual : engine::Time::Mode::Wall;
    setup.input = input;
    const bool offscreen = headless && !m_options.browserPage;
    setup.screen = offscreen ? engine::EngineServicesSetup::Screen::Offscreen
                             : engine::EngineServicesSetup::Screen::Window;
    setup.screenWidth = kScreenWidth;
    setup.screenHeight = kScreenHeight;
    setup.windowTitle = "Siegepath";
    setup.sound = !headless && !m_options.mute;
    try {
        p.services = std::make_unique<engine::EngineServices>(std::move(setup));
    } catch (const std::exception& failure) {
        return Fail(offscreen ? std::string("Cannot create the offscreen surface: ") + failure.what()
                              : std::string("Cannot open a window: ") + failure.what() +
                                    "; to play without a display run siegepath --headless --autoplay");
    }
    return true;
}

void SiegeApp::ChooseInput(engine::IInputBackend* input) {
    Parts& p = *m_parts;
    engine::InputSystem& system = p.services->Input();
    // The scripted player acts through its own scripted input; a replay through the recorded one.
    if (m_options.autoplay) system.SetBackend(p.autoplayInput);
    if (p.replay) system.SetBackend(p.replay->Input());
    if (m_options.headless) return;
    using Events = WindowPlay::Events;
    const Events events = p.replay           ? Events::CloseOnly
                          : input == nullptr ? Events::PlayerInput
                                             : Events::Unread;
    p.window.emplace(*p.services, events, !m_options.browserPage);
}

bool SiegeApp::LoadSceneContent() {
    Parts& p = *m_parts;
    // The scene's data and every drawing it names are read once, up front: a file that does not say
    // what is expected, or a missing or broken drawing, stops the start with its name.
    try {
        p.assets.emplace(LoadSceneData());
        for (const std::string& drawing : p.assets->data.drawings) engine::ArtLibrary::Get(drawing);
    } catch (const std::exception& failure) {
        return Fail(failure.what());
    }
    // An autoplayed headless run draws only a screenshot's frame: nobody watches. A replay draws
    // as its recording did. Drawing or not never changes the match: the interface is laid out at
    // the end of every frame either way.
    const bool drawsEveryFrame = p.replay ? p.replay->Drawn() : !(m_options.headless && m_options.autoplay);
    p.services->Renderer()->SetDrawOnlyForScreenshots(!drawsEveryFrame);
    return true;
}

bool SiegeApp::OpenRecording(const std::string& variant, const std::string& digest) {
    Parts& p = *m_parts;
    if (!p.recording) return true;
    const bool drawn = !(m_options.headless && m_options.autoplay);
    try {
        p.recording->Open(variant, digest, drawn, p.services->Input().Backend());
    } catch (const std::runtime_error& failure) {
        return Fail(failure.what());
    }
    return true;
}

void SiegeApp::UpdateGameClock() {
    Parts& p = *m_parts;
    // The clock stands still while the configuration loads, so the match starts at the same game
    // time with a service as without one (what a recording and its replay rely on).
    p.services->GetTime().SetPaused(p.windowPaused || p.configuration);
}

bool SiegeApp::StartConfiguration() {
    Parts& p = *m_parts;
    engine::Scene& scene = p.services->GetScene();
    p.configuration.emplace(m_options.configServer, m_options.variant);
    if (!p.configuration->AsksService()) return LoadGame();
    // A service answers in later frames: until then they show the loading view. Its requests run
    // in that scene, so it is loaded first. A quit signal ends a headless wait as it ends a match.
    scene.RegisterScene(0, [&p](engine::Scene& built) { BuildLoadingScene(built, p.assets->data); });
    scene.LoadSceneNow(0);
    p.configuration->AskService(scene);
    if (!p.window) p.signals.emplace(p.services->Loop());
    UpdateGameClock();
    return true;
}

bool SiegeApp::StepWhileLoading() {
    Parts& p = *m_parts;
    if (!p.services->Loop().Step()) return false;
    if (!p.configuration->Done()) {
        // Nobody watches these frames of a headless run, and virtual time would spin through them.
        if (m_options.headless && !m_options.browserPage)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    const bool loaded = LoadGame();
    UpdateGameClock();
    if (!loaded) p.stoppedWith = 1;
    return loaded;
}

bool SiegeApp::LoadGame() {
    Parts& p = *m_parts;
    engine::Scene& scene = p.services->GetScene();
    using MirelModules::GameConfiguration::Config;
    // Before the app-wide object: the holder must have its configuration before anything reads it.
    LoadedConfiguration loaded = p.configuration->Take();
    p.configuration.reset();
    const std::string variant = loaded.config ? loaded.config->variant : std::string();
    // Hashing the configuration text is for a recording or a replay only.
    const bool needsDigest = p.replay || m_options.recordFile;
    const std::string digest = loaded.config && needsDigest ? loaded.config->TextDigest() : std::string();
    if (p.replay) {
        if (const std::string mismatch = p.replay->Mismatch(SIEGE_VERSION, variant, digest);
            !mismatch.empty())
            return Fail("cannot play the replay " + *m_options.replayFile + ": " + mismatch);
    }
    if (!OpenRecording(variant, digest)) return false;
    Config* config = nullptr;
    scene.Build([&] {
        auto& project = scene.CreateObject("ProjectContext");
        project.SetAppWide(true);
        project.AddBehaviour<ProjectInstaller>();
        config = &project.CreateChild("GameConfiguration")
                      .AddBehaviour<Config>(std::move(loaded.resourcePath), std::move(loaded.config));
    });
    CheckConfiguration(*config);
    if (p.configurationError) {
        scene.RegisterScene(0, [&p](engine::Scene& built) {
            BuildConfigurationErrorScene(built, p.assets->data, "Its configuration is missing or damaged.");
        });
    } else {
        scene.RegisterScene(0, [&p](engine::Scene& built) { BuildGameScene(built, *p.assets); });
    }
    scene.LoadSceneNow(0);
    return true;
}

void SiegeApp::CheckConfiguration(const MirelModules::GameConfiguration::Config& config) {
    Parts& p = *m_parts;
    // The configuration holder has read (and logged any failure) once it was enabled.
    const std::string errorScreen = "; the configuration error screen is shown instead of the match";
    p.configurationError = !config.HasSettings();
    if (p.configurationError) {
        engine::Log::Error("The game configuration \"" + config.ConfigPath() + "\" has no settings" +
                           errorScreen);
        return;
    }
    try {
        p.assets->ConfigureArmies(ArmiesForRun(config.Armies(), m_options));
    } catch (const std::invalid_argument& error) {
        engine::Log::Error("The game configuration \"" + config.ConfigPath() + "\": " + error.what() +
                           errorScreen);
        p.configurationError = true;
    }
}

bool SiegeApp::Begin() {
    Parts& p = *m_parts;
    engine::FrameLoop& loop = p.services->Loop();
    // Shown at once: the popup is in the scene for the first frame drawn, over whatever view the
    // game shows then.
    if (m_options.showConsent) p.consent.emplace(p.services->GetScene(), *m_options.showConsent);
    if (m_options.screenshotFile) {
        p.screenshot.emplace(*p.services->Renderer(), loop, *m_options.screenshotFile,
                             m_options.screenshotAt.value_or(0.0), m_options.autoplay, [this, &p] {
                                 if (!p.consent) return;
                                 *m_output << "screenshot " << *m_options.screenshotFile << " shows "
                                           << p.consent->Shown() << "\n";
                             });
    }
    // A window run gets SIGINT and SIGTERM as the window's quit event.
    if (!p.window && !p.signals) p.signals.emplace(loop);
    if (m_options.autoplay && p.configurationError) {
        std::cerr << "siegepath: the autoplayer cannot play: the game configuration is unusable\n";
        return false;
    }
    if (m_options.autoplay) {
        const std::uint32_t seed = m_options.seed ? *m_options.seed : engine::Random::Shared().NextRaw();
        p.autoplay.emplace(AutoplayRun::Role::Player, p.autoplayInput, p.assets->level, *m_output,
                           m_options.levels, seed);
        if (m_options.levelLog && !p.autoplay->OpenLevelLog(*m_options.levelLog, std::cerr)) return false;
    } else if (p.recording || p.replay) {
        // Recorded and replayed runs print the level lines too, so the two can be compared.
        p.autoplay.emplace(AutoplayRun::Role::Watcher, p.autoplayInput, p.assets->level, *m_output, 1, 0);
    }
    if (p.autoplay) p.autoplay->Attach(loop);
    if (p.replay) p.replay->Attach(loop);
    if (p.recording) p.recording->Attach(loop, p.autoplay ? &p.autoplay->Lines() : nullptr);
    return true;
}

bool SiegeApp::Step() {
    Parts& p = *m_parts;
    if (p.stoppedWith) return false;
    if (p.configuration) return StepWhileLoading();
    if (!p.begun) {
        p.begun = true;
        if (!Begin()) p.stoppedWith = 1;
    }
    if (p.stoppedWith) return false;
    if (m_options.frames && p.framesRun >= *m_options.frames) return false;
    if (!p.services->Loop().Step()) return false;
    ++p.framesRun;
    return true;
}

int SiegeApp::Finish() {
    Parts& p = *m_parts;
    if (p.stoppedWith) return *p.stoppedWith;
    // Quit while the configuration service had not answered: no match began, so nothing was
    // recorded, replayed or played to an end.
    if (!p.begun) {
        if (!p.quitAnnounced) engine::AppLifecycle::NotifyQuitting();
        return p.signals ? p.signals->ExitCode().value_or(0) : 0;
    }
    engine::FrameLoop& loop = p.services->Loop();
    if (p.autoplay) p.autoplay->Detach();
    engine::Scene& scene = p.services->GetScene();
    // The recording lets go of the input backend now, while it surely lives: a caller's backend may
    // go before the app does.
    if (p.recording) p.recording->End(DescribeMatchState(scene, p.assets->level));
    const double gameTime = loop.GetTime().GameTime();
    if (p.replay)
        p.replay->Judge(p.autoplay->Lines(), DescribeMatchState(scene, p.assets->level), gameTime, *m_output,
                        std::cerr);
    if (!p.quitAnnounced) engine::AppLifecycle::NotifyQuitting();
    // What quitting wrote (the session's end, the analytics events not yet sent) is committed now,
    // not when the store closes: a browser page keeps its app, and so its store, open after the run.
    MirelModules::Analytics::StopSendingAnalytics();
    p.services->Preferences().CommitFrame();
    std::optional<int> code;
    if (p.signals) code = p.signals->ExitCode();
    if (!code && p.autoplay) code = p.autoplay->ExitCode(std::cerr);
    if (!code && p.screenshot) code = p.screenshot->ExitCode(p.replay.has_value(), gameTime, std::cerr);
    if (!code && p.replay) code = p.replay->ExitCode();
    return code.value_or(0);
}

int SiegeApp::Run() {
    while (Step()) {
    }
    return Finish();
}

int RunSiegepath(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
        return *parsed.exitCode;
    }
    try {
        SiegeApp app(parsed.options, true);
        // A failure to start has been logged (and so shown on the terminal).
        if (!app.Start()) return 1;
        return app.Run();
    } catch (const std::exception& failure) {
        std::cerr << "siegepath: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace game
