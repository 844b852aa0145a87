#pragma once
// One run of the game: the engine's services, the modules' set-up, the app-wide object, the game
// scene, and the run modes the options ask for (window or headless play, autoplay, record, replay,
// screenshot, quit signals), each attached to the frame loop.
// The loop is driven one frame per Step: Run steps until the run is over (a desktop's blocking
// loop); a browser's animation callback calls Step once a callback and Finish when it says no more.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class FrameLoop;
class IInputBackend;
class Scene;
class ScriptedInput;
}  // namespace engine

namespace MirelModules::GameConfiguration {
class Config;
}

namespace game {

struct GameAssets;

class SiegeApp {
public:
    // `routeLog`: the log goes to the data dir's siegepath.log and the terminal (the program; tests
    // leave the log as it is).
    explicit SiegeApp(AppOptions options, bool routeLog = false);
    ~SiegeApp();
    SiegeApp(const SiegeApp&) = delete;
    SiegeApp& operator=(const SiegeApp&) = delete;

    // Sets everything up and begins loading the configuration. Without a configuration service the
    // game scene is loaded here; with one, the loading view is shown and the frames that Step runs
    // wait for the service's answer, then load the game scene. Input comes from `input` when given
    // (scripted players), else from SDL in a window and from nothing headless. False (with the
    // reason logged and in Error()) when the app cannot start at all, e.g. no window could be opened.
    bool Start(engine::IInputBackend* input = nullptr);
    // One frame; false, with nothing run, once the run is over (a quit, the window closed, --frames
    // reached, a replay played out, the screenshot taken). The first call after the game scene has
    // loaded attaches the run modes. Frames waiting for the configuration are not counted by
    // --frames, and the game clock stands still in them.
    bool Step();
    // Whether the frames still wait for the configuration service (the loading view is shown).
    bool LoadsConfiguration() const;
    // Ends the run after the last Step: the replay's verdict, the recording's end, the quit
    // announcement. Returns the process exit code. Once only.
    int Finish();
    // Steps until the run is over, then finishes it.
    int Run();
    // Where the autoplayer writes its lines (standard output unless set before the first Step).
    void SetOutput(std::ostream& out) { m_output = &out; }

    engine::Scene& GetScene();
    // The authored assets of this run (valid after Start).
    GameAssets& Assets();
    engine::FrameLoop& Loop();
    // The input an autoplayed run's scripted player acts through (for benchmarks that drive the
    // player frame by frame).
    engine::ScriptedInput& ScriptedPlayerInput();
    // Whether frames are drawn (a headless autoplay draws only a screenshot's frame); a browser page
    // that plays several frames per animation callback draws the last of them.
    void SetDrawsEveryFrame(bool drawn);
    // True when the game configuration could not be used and the error screen is shown instead.
    bool ShowsConfigurationError() const;
    const std::string& Error() const;

private:
    struct Parts;
    // The steps of Start, in order; each false (with the reason logged and kept) stops the start.
    bool BuildServices(engine::IInputBackend* input);
    void ChooseInput(engine::IInputBackend* input);
    bool LoadSceneContent();
    bool StartConfiguration();
    bool StepWhileLoading();
    bool LoadGame();
    void UpdateGameClock();
    bool OpenRecording(const std::string& variant, const std::string& digest);
    void CheckConfiguration(const MirelModules::GameConfiguration::Config& config);
    bool Fail(std::string error);
    // Attaches the run modes (at the first Step). False when the run cannot go on.
    bool Begin();

    AppOptions m_options;
    bool m_routeLog;
    std::unique_ptr<Parts> m_parts;
    std::ostream* m_output;
};

// The whole program: parse, run, exit code.
int RunSiegepath(int argc, char** argv);

}  // namespace game
