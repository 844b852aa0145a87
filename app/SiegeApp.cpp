#include "app/SiegeApp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <system_error>

#include "app/Autoplayer.h"
#include "app/ConfigurationLoading.h"
#include "app/GameArt.h"
#include "app/GameAssets.h"
#include "app/GameScene.h"
#include "app/MatchState.h"
#include "battle/ProjectInstaller.h"
#include "engine/async/MainThread.h"
#include "engine/async/Task.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/Sound.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/AppDirectories.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Resources.h"
#include "engine/platform/TextForm.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/game_configuration/Config.h"
#include "modules/game_configuration/GameConfigurationTracker.h"
#include "modules/user_consent/ConsentPreview.h"
#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentTracker.h"
#include "modules/user_consent/popups/ConsentPopupTemplates.h"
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

// The frame rate of a window whose display does not tell its own.
constexpr int kDefaultFrameRate = 60;

// What a screenshot of a --show-consent run shows, for the line printed beside it: the popup, or
// why there is none.
std::string ConsentShown(engine::Scene& scene, const std::string& which, const engine::Task<void>& preview,
                         bool legalAcceptedBefore) {
    using MirelModules::UserConsent::AConsentArea;
    const std::string popup = which == "legal" ? "the Legal Terms popup" : "the Personalized Ads popup";
    if (scene.FindObject(AConsentArea::CANVAS_OBJECT_NAME, true)) return popup;
    if (which == "legal" && legalAcceptedBefore)
        return "no consent popup: the legal terms are accepted already";
    if (preview.IsFaulted()) return "no consent popup: " + popup + " could not be shown";
    return "no consent popup: " + popup + " was answered";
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

// A replay store: the preferences the recorded run started from, in memory (the player's own
// data dir is never touched by a replay).
std::unique_ptr<engine::IPreferencesStore> ReplayPreferences(const engine::ReplayHeader& header) {
    auto store = engine::MakeMemoryPreferencesStore();
    for (const engine::PreferenceEntry& entry : header.preferences) {
        if (const auto* number = std::get_if<int>(&entry.value)) {
            store->SetInt(entry.key, *number);
        } else {
            store->SetString(entry.key, std::get<std::string>(entry.value));
        }
    }
    return store;
}

std::string ShortDigest(const std::string& digest) { return digest.substr(0, 12); }

// Why this run cannot play the replay; empty when it can.
std::string ReplayMismatch(const engine::ReplayHeader& recorded, const std::string& variant,
                           const std::string& digest) {
    if (recorded.version != SIEGE_VERSION)
        return "it was recorded by version " + recorded.version + ", this is version " SIEGE_VERSION;
    if (recorded.variant != variant)
        return "it was recorded with configuration variant '" + recorded.variant +
               "', this run loaded variant '" + variant + "'";
    if (recorded.configDigest != digest)
        return "it was recorded against another configuration text of variant '" + variant + "' (digest " +
               ShortDigest(recorded.configDigest) + ", this run loaded " + ShortDigest(digest) + ")";
    return {};
}

// The run options that shape the game, as a replay keeps them.
std::vector<std::pair<std::string, std::string>> GameShapingOptions(const AppOptions& options) {
    std::vector<std::pair<std::string, std::string>> shaping;
    if (options.army) shaping.emplace_back("army", std::to_string(*options.army));
    if (options.variant) shaping.emplace_back("variant", *options.variant);
    return shaping;
}

// Takes a replay's options over; the reason when one cannot be.
std::string ApplyRecordedOptions(const engine::ReplayHeader& header, AppOptions& options) {
    for (const auto& [name, value] : header.options) {
        if (name == "variant") {
            options.variant = value;
        } else if (name == "army") {
            int army = 0;
            const auto read = std::from_chars(value.data(), value.data() + value.size(), army);
            if (read.ec != std::errc() || read.ptr != value.data() + value.size() || army < 1 ||
                army > kMaxArmy)
                return "its army size \"" + value + "\" is not one this version plays";
            options.army = army;
        } else {
            return "it was recorded with the option \"" + name + "\", which this version does not know";
        }
    }
    return {};
}

// Wall-clock frame times are kept to the microsecond in a recording, so each takes a few bytes;
// the recorded run itself plays those rounded times, so its replay matches it exactly.
double RecordedDelta(double delta, engine::Time::Mode mode) {
    return mode == engine::Time::Mode::Wall ? std::round(delta * 1e6) / 1e6 : delta;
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

// An input source that never reports anything (headless runs without a scripted player).
class NoInput final : public engine::IInputBackend {
public:
    void Poll(engine::InputState&) override {}
};

}  // namespace

struct SiegeApp::Parts {
    explicit Parts(engine::Time::Mode mode)
        : time(mode),
          scene(std::make_unique<engine::Scene>()),
          loop(std::make_unique<engine::FrameLoop>(*scene, time)),
          physics(std::make_unique<engine::PhysicsWorld2D>()),
          tweens(std::make_unique<engine::TweenManager>()) {}

    // Torn down in dependency order: the systems hooked into the loop, then the scene (its
    // behaviours still reach physics and tweens while they go), then physics, tweens and the loop.
    ~Parts() {
        pacing.Reset();
        engine::Sound::SetOutput(nullptr);
        audio.reset();
        renderer.reset();
        events.reset();
        input.reset();
        scene.reset();
        physics.reset();
        tweens.reset();
        loop.reset();
        engine::SetPreferences(nullptr);
    }

    std::unique_ptr<engine::IPreferencesStore> preferences;
    engine::Time time;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::FrameLoop> loop;
    std::unique_ptr<engine::PhysicsWorld2D> physics;
    std::unique_ptr<engine::TweenManager> tweens;
    NoInput noInput;
    engine::ScriptedInput autoplayInput;
    // A replay being played, and the input it plays through.
    std::optional<engine::Replay> replay;
    engine::ScriptedInput replayInput;
    // A recording: its header waits for the configuration; the frames follow.
    std::vector<engine::PreferenceEntry> startPreferences;
    std::unique_ptr<engine::ReplayRecorder> recorder;
    std::unique_ptr<engine::SdlInput> sdlInput;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::EventSystem> events;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::optional<engine::FramePacer> pacer;
    engine::FrameLoop::ScopedHook pacing;
    std::unique_ptr<engine::MixerAudioOutput> audio;
    engine::Subscription quitWatch;
    engine::Subscription pauseWatch;
    std::optional<engine::Task<void>> consentPreview;
    GameAssets assets;
    bool quitAnnounced = false;
    bool configurationError = false;
    std::optional<bool> screenshotWritten;
    std::string error;
};

SiegeApp::SiegeApp(AppOptions options) : m_options(std::move(options)), m_output(&std::cout) {}

SiegeApp::~SiegeApp() = default;

engine::Scene& SiegeApp::GetScene() { return *m_parts->scene; }
GameAssets& SiegeApp::Assets() { return m_parts->assets; }
engine::FrameLoop& SiegeApp::Loop() { return *m_parts->loop; }
engine::ScriptedInput& SiegeApp::ScriptedPlayerInput() { return m_parts->autoplayInput; }
bool SiegeApp::ShowsConfigurationError() const { return m_parts && m_parts->configurationError; }
const std::string& SiegeApp::Error() const {
    static const std::string none;
    return m_parts ? m_parts->error : none;
}

bool SiegeApp::Start(engine::IInputBackend* input) {
    const bool headless = m_options.headless;
    engine::MainThread::BindToCurrentThread();
    engine::Resources::SetRoot(GameResourceRoot());
    std::optional<engine::Replay> replay;
    std::string replayError;
    if (m_options.replayFile) {
        try {
            replay = engine::ReadReplay(*m_options.replayFile);
            m_options.seed = replay->header.seed;
            if (const std::string refused = ApplyRecordedOptions(replay->header, m_options); !refused.empty())
                replayError = "cannot play the replay " + *m_options.replayFile + ": " + refused;
        } catch (const std::runtime_error& failure) {
            replayError = failure.what();
        }
    }
    // A recorded run always has a seed, so that its replay draws the same numbers.
    if (m_options.recordFile && !m_options.seed) m_options.seed = std::random_device{}();
    if (m_options.seed) engine::Random::Seed(*m_options.seed);

    m_parts = std::make_unique<Parts>(headless ? engine::Time::Mode::Virtual : engine::Time::Mode::Wall);
    Parts& p = *m_parts;
    if (!replayError.empty()) {
        p.error = replayError;
        engine::Log::Error(p.error);
        return false;
    }
    p.replay = std::move(replay);
    p.preferences = p.replay ? ReplayPreferences(p.replay->header) : OpenPreferences(m_options);
    if (m_options.recordFile) p.startPreferences = p.preferences->Entries();
    engine::SetPreferences(p.preferences.get());
    // The analytics settings name their trackers; each module registers the ones it ships.
    MirelModules::Analytics::AnalyticsModuleTracker::Register();
    MirelModules::UserConsent::UserConsentTracker::Register();
    MirelModules::GameConfiguration::GameConfigurationTracker::Register();
    // The consent module draws its popups with the game's interface.
    MirelModules::UserConsent::UseBuiltInConsentPopups();
    // A replay writes no analytics log unless a data dir is named for it.
    const std::string dataDir =
        p.replay && !m_options.dataDir ? std::string() : ResolveDataDir(m_options).value_or(std::string());
    // The desktop analytics clients write what the game reports next to the preferences.
    MirelModules::Analytics::SetDataDirectory(dataDir);
    // The session record is only valid with a device id, so it must be known before analytics starts.
    if (engine::Device().deviceId.empty()) {
        engine::DeviceInfo device = engine::Device();
        device.deviceId = engine::ReadMachineDeviceId(dataDir);
        engine::SetDevice(device);
    }
    p.quitWatch = engine::AppLifecycle::Quitting().Add([&p] { p.quitAnnounced = true; });
    // A window without focus pauses the game: its clock stands still (the scene shows why).
    p.pauseWatch = engine::AppLifecycle::Paused().Add([&p](bool paused) { p.time.SetPaused(paused); });
    LoadSounds();
    if (!headless && !m_options.mute) {
        p.audio = engine::MixerAudioOutput::Open();
        engine::Sound::SetOutput(p.audio.get());
        engine::Sound::PlayMusic(SoundCues::MusicLoop);
    }

    try {
        p.device = headless ? engine::RenderDevice::CreateOffscreen(kScreenWidth, kScreenHeight)
                            : engine::RenderDevice::CreateWindow(kScreenWidth, kScreenHeight, "Siegepath");
    } catch (const std::exception& failure) {
        p.error = headless ? std::string("Cannot create the offscreen surface: ") + failure.what()
                           : std::string("Cannot open a window: ") + failure.what() +
                                 "; to play without a display run siegepath --headless --autoplay";
        engine::Log::Error(p.error);
        return false;
    }
    // The scripted player acts through its own scripted input.
    if (m_options.autoplay) input = &p.autoplayInput;
    if (p.replay) {
        input = &p.replayInput;
        engine::ScheduleReplay(*p.replay, p.replayInput);
        // A window replay still needs the window's events, for its close.
        if (!headless) p.sdlInput = std::make_unique<engine::SdlInput>();
    }
    if (input == nullptr) {
        if (headless) {
            input = &p.noInput;
        } else {
            p.sdlInput = std::make_unique<engine::SdlInput>();
            input = p.sdlInput.get();
        }
    }

    p.physics->AttachTo(*p.loop);
    p.input = std::make_unique<engine::InputSystem>(*input);
    p.input->AttachTo(*p.loop);
    p.events = std::make_unique<engine::EventSystem>();
    p.events->AttachTo(*p.loop);
    p.tweens->MakeCurrent();
    p.tweens->AttachTo(*p.loop);
    // Every drawing is read once, up front: a missing or broken one stops the start with its name.
    try {
        for (const std::string& drawing : art::AllDrawings()) engine::ArtLibrary::Get(drawing);
    } catch (const engine::ArtLoadError& failure) {
        p.error = failure.what();
        engine::Log::Error(p.error);
        return false;
    }
    p.renderer = std::make_unique<engine::RenderSystem>(*p.device);
    // An autoplayed headless run draws only a screenshot's frame: nobody watches. A replay draws
    // as its recording did. Drawing or not never changes the match: the interface is laid out at
    // the end of every frame either way.
    const bool drawsEveryFrame = p.replay ? p.replay->header.drawn : !(headless && m_options.autoplay);
    p.renderer->SetDrawOnlyForScreenshots(!drawsEveryFrame);
    p.renderer->AttachTo(*p.loop);
    // Without vsync nothing holds a window's loop back: it waits out each frame at the display's rate.
    if (!headless) {
        const int rate = p.device->RefreshRate() > 0 ? p.device->RefreshRate() : kDefaultFrameRate;
        p.pacer.emplace(rate, p.device->HasVsync());
        if (p.pacer->Pacing())
            engine::Log::Info("No vsync: frames are held to " + std::to_string(rate) + " per second");
        p.pacing = p.loop->AddScopedHook(engine::FrameLoop::Phase::Render, [&p] { p.pacer->EndFrame(); });
    }

    using MirelModules::GameConfiguration::Config;
    // Before the app-wide object: the holder must have its configuration before anything reads it.
    LoadedConfiguration loaded = LoadGameConfiguration(*p.scene, m_options.configServer, m_options.variant);
    const std::string variant = loaded.config ? loaded.config->variant : std::string();
    const std::string digest = loaded.config ? loaded.config->textDigest : std::string();
    if (p.replay) {
        if (const std::string mismatch = ReplayMismatch(p.replay->header, variant, digest);
            !mismatch.empty()) {
            p.error = "cannot play the replay " + *m_options.replayFile + ": " + mismatch;
            engine::Log::Error(p.error);
            return false;
        }
    }
    if (m_options.recordFile) {
        engine::ReplayHeader header{SIEGE_VERSION,
                                    *m_options.seed,
                                    variant,
                                    digest,
                                    drawsEveryFrame,
                                    GameShapingOptions(m_options),
                                    std::move(p.startPreferences)};
        try {
            p.recorder = std::make_unique<engine::ReplayRecorder>(
                std::make_unique<engine::ReplayWriter>(*m_options.recordFile, header), *input);
        } catch (const std::runtime_error& failure) {
            p.error = failure.what();
            engine::Log::Error(p.error);
            return false;
        }
    }
    Config* config = nullptr;
    p.scene->Build([&] {
        auto& project = p.scene->CreateObject("ProjectContext");
        project.SetAppWide(true);
        project.AddBehaviour<ProjectInstaller>();
        config = &project.CreateChild("GameConfiguration")
                      .AddBehaviour<Config>(std::move(loaded.resourcePath), std::move(loaded.config));
    });

    // The configuration holder has read (and logged any failure) once it was enabled.
    const std::string errorScreen = "; the configuration error screen is shown instead of the match";
    p.configurationError = !config->HasSettings();
    if (p.configurationError) {
        engine::Log::Error("The game configuration \"" + config->ConfigPath() + "\" has no settings" +
                           errorScreen);
    } else {
        try {
            p.assets.ConfigureArmies(ArmiesForRun(config->Armies(), m_options));
        } catch (const std::invalid_argument& error) {
            engine::Log::Error("The game configuration \"" + config->ConfigPath() + "\": " + error.what() +
                               errorScreen);
            p.configurationError = true;
        }
    }
    if (p.configurationError) {
        p.scene->RegisterScene(0, [](engine::Scene& scene) {
            BuildConfigurationErrorScene(scene, "Its configuration is missing or damaged.");
        });
    } else {
        p.scene->RegisterScene(0, [&p](engine::Scene& scene) { BuildGameScene(scene, p.assets); });
    }
    p.scene->LoadSceneNow(0);
    return true;
}

int SiegeApp::Run() {
    Parts& p = *m_parts;
    bool legalAcceptedBefore = false;
    if (m_options.showConsent) {
        legalAcceptedBefore = MirelModules::UserConsent::UserConsentModule::LegalTerms().Consent();
        // Shown at once: the popup is in the scene for the first frame drawn, over whatever view the
        // game shows then.
        p.consentPreview =
            MirelModules::UserConsent::ShowConsentPopupForPreview(*p.scene, *m_options.showConsent);
        p.consentPreview->ContinueWith([](const engine::Task<void>& shown) {
            // Quitting with the popup still open takes it away unanswered; that is no fault.
            if (shown.IsFaulted() && !engine::AppLifecycle::HasQuit())
                engine::Log::Exception(shown.Exception());
        });
    }
    if (m_options.screenshotFile) {
        p.renderer->ScheduleScreenshot(
            *m_options.screenshotFile, m_options.screenshotAt.value_or(0.0),
            [this, &p, legalAcceptedBefore, autoplay = m_options.autoplay](bool written) {
                p.screenshotWritten = written;
                if (written && m_options.showConsent && p.consentPreview) {
                    *m_output << "screenshot " << *m_options.screenshotFile << " shows "
                              << ConsentShown(*p.scene, *m_options.showConsent, *p.consentPreview,
                                              legalAcceptedBefore)
                              << "\n";
                }
                // An autoplayed run goes on to the end of its levels.
                if (!autoplay) p.loop->RequestQuit();
            });
    }
    // A window run gets SIGINT and SIGTERM as the window's quit event; a headless run notes them
    // itself, so both end through the same quit path.
    std::optional<engine::ScopedQuitSignals> quitSignals;
    if (!p.sdlInput) quitSignals.emplace();
    const bool watchSignals = quitSignals.has_value();
    const engine::FrameLoop::HookId quitCheck =
        p.loop->AddHook(engine::FrameLoop::Phase::Input, [&p, watchSignals] {
            if (p.sdlInput && p.replay) {
                p.sdlInput->PollCloseOnly();
                if (p.sdlInput->ClosedWhileIgnoring()) p.loop->RequestQuit();
            } else if (p.sdlInput && p.sdlInput->QuitRequested()) {
                p.loop->RequestQuit();
            }
            if (watchSignals && engine::ScopedQuitSignals::Received() != 0 && !p.loop->QuitRequested()) {
                engine::Log::Info(std::string("Quitting on ") +
                                  (engine::ScopedQuitSignals::Received() == SIGINT ? "SIGINT" : "SIGTERM"));
                p.loop->RequestQuit();
            }
        });

    if (m_options.autoplay && p.configurationError) {
        std::cerr << "siegepath: the autoplayer cannot play: the game configuration is unusable\n";
        return 1;
    }
    std::optional<Autoplayer> autoplayer;
    engine::FrameLoop::ScopedHook autoplayHook;
    std::ofstream levelLog;
    if (m_options.levelLog) {
        levelLog.open(*m_options.levelLog, std::ios::app);
        if (!levelLog) {
            std::cerr << "siegepath: cannot open the level log " << *m_options.levelLog << "\n";
            return 1;
        }
    }
    if (m_options.autoplay) {
        const std::uint32_t seed = m_options.seed ? *m_options.seed : engine::Random::Shared().NextRaw();
        autoplayer.emplace(p.autoplayInput, p.assets.level, *m_output, m_options.levels, seed);
        if (levelLog.is_open()) autoplayer->SetLevelLog(&levelLog);
        autoplayHook = autoplayer->AttachTo(*p.loop);
    } else if (p.recorder || p.replay) {
        // Recorded and replayed runs print the level lines too, so the two can be compared.
        autoplayer.emplace(p.autoplayInput, p.assets.level, *m_output, 1, 0);
        autoplayer->WatchOnly();
        autoplayHook = autoplayer->AttachTo(*p.loop);
    }

    const bool replayPlayedOut = RunFrames(autoplayer ? &*autoplayer : nullptr);
    p.loop->RemoveHook(quitCheck);

    autoplayHook.Reset();
    if (p.recorder) {
        p.recorder->End(DescribeMatchState(*p.scene, p.assets.level));
        // The recorder leaves the input backend now, while it surely lives: a caller's backend may go
        // before the app does.
        p.recorder.reset();
    }
    int replayResult = 0;
    if (p.replay && replayPlayedOut) replayResult = CheckReplayOutcome(autoplayer->Lines());

    if (!p.quitAnnounced) engine::AppLifecycle::NotifyQuitting();
    // Ended by a signal: the quit path has run; the exit status says which signal ended it.
    if (const int signal = quitSignals ? engine::ScopedQuitSignals::Received() : 0; signal != 0)
        return 128 + signal;
    if (p.replay) {
        if (m_options.screenshotFile && !p.screenshotWritten) {
            std::cerr << "siegepath: the replay ends at "
                      << engine::TextForm::Of(p.loop->GetTime().GameTime())
                      << " s of game time, before the screenshot's time; " << *m_options.screenshotFile
                      << " was not written\n";
            return 1;
        }
        if (m_options.screenshotFile && !*p.screenshotWritten) return 1;
        return replayResult;
    }
    if (m_options.autoplay && !autoplayer->Done()) {
        std::cerr << "siegepath: the run ended after " << autoplayer->Lines().size() << " of "
                  << m_options.levels << " autoplayed levels\n";
        return 1;
    }
    if (m_options.autoplay && autoplayer->Failed()) return 1;
    // A refused write has been logged with its path and reason.
    if (m_options.screenshotFile && !p.screenshotWritten) {
        std::cerr << "siegepath: the run ended before the screenshot's time; " << *m_options.screenshotFile
                  << " was not written\n";
        return 1;
    }
    if (m_options.screenshotFile && !*p.screenshotWritten) return 1;
    return 0;
}

bool SiegeApp::RunFrames(const Autoplayer* reporter) {
    Parts& p = *m_parts;
    engine::FrameLoop& loop = *p.loop;
    const long long limit = m_options.frames ? *m_options.frames : -1;
    if (p.replay) {
        const auto& frames = p.replay->frames;
        std::size_t played = 0;
        while (played < frames.size() && !loop.QuitRequested() &&
               (limit < 0 || static_cast<long long>(played) < limit))
            loop.RunFrame(frames[played++].delta);
        return played == frames.size();
    }
    std::size_t noted = 0;
    for (long long frame = 0; !loop.QuitRequested() && (limit < 0 || frame < limit); ++frame) {
        const double delta = p.loop->GetTime().NextFrameDelta();
        if (!p.recorder) {
            loop.RunFrame(delta);
            continue;
        }
        p.recorder->RunFrame(loop, RecordedDelta(delta, p.time.GetMode()));
        if (reporter == nullptr) continue;
        for (; noted < reporter->Lines().size(); ++noted) p.recorder->Note(reporter->Lines()[noted]);
    }
    return true;
}

int SiegeApp::CheckReplayOutcome(const std::vector<std::string>& lines) {
    const engine::Replay& replay = *m_parts->replay;
    const std::size_t frames = replay.frames.size();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", m_parts->loop->GetTime().GameTime());
    if (replay.truncated || !replay.end) {
        std::cerr << "siegepath: the replay " << *m_options.replayFile
                  << (replay.truncated ? " was cut off inside a frame" : " has no end line")
                  << " (the recorded run did not end cleanly): played its " << frames << " whole frames, "
                  << seconds << " s of game time\n";
    }
    std::vector<std::string> recorded;
    for (const engine::ReplayNote& note : replay.notes) recorded.push_back(note.text);
    if (lines != recorded) {
        std::cerr << "siegepath: the replay went another way: it printed " << lines.size()
                  << " level lines, the recorded run " << recorded.size() << "\n";
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            if (i >= lines.size() || lines[i] != recorded[i]) {
                std::cerr << "  recorded: " << recorded[i]
                          << "\n  replayed: " << (i < lines.size() ? lines[i] : "-") << "\n";
                break;
            }
        }
        return 1;
    }
    const std::string state = DescribeMatchState(*m_parts->scene, m_parts->assets.level);
    if (replay.end && *replay.end != state) {
        std::cerr << "siegepath: the replay ended in another state\n  recorded: " << *replay.end
                  << "\n  replayed: " << state << "\n";
        return 1;
    }
    *m_output << "replay: " << frames << " frames, " << seconds << " s of game time, "
              << (replay.end ? "the same level lines and final state as recorded"
                             : "the same level lines as recorded")
              << "\n";
    return 0;
}

namespace {

// The full log goes to siegepath.log in the data dir; the terminal shows warnings and errors (all
// of it with --verbose).
void RouteLogFor(const AppOptions& options) {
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
    if (auto failure = engine::RouteLog(routing)) engine::Log::Warning(*failure);
}

int RunParsed(const AppOptions& options) {
    RouteLogFor(options);
    SiegeApp app(options);
    // A failure to start has been logged (and so shown on the terminal).
    if (!app.Start()) return 1;
    return app.Run();
}

}  // namespace

int RunSiegepath(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
        return *parsed.exitCode;
    }
    try {
        return RunParsed(parsed.options);
    } catch (const std::exception& failure) {
        std::cerr << "siegepath: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace game
