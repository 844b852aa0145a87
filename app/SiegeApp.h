#pragma once
// One run of the game: the platform set-up (resources, preferences store, clock, physics, input,
// interface events, tweens, rendering), the app-wide object, the game scene and the loop.
// Headless runs use virtual time and an offscreen surface; windowed runs the wall clock and SDL.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace engine {
class FrameLoop;
class IInputBackend;
class Scene;
class ScriptedInput;
}  // namespace engine

namespace game {

class Autoplayer;
struct GameAssets;

class SiegeApp {
public:
    explicit SiegeApp(AppOptions options);
    ~SiegeApp();
    SiegeApp(const SiegeApp&) = delete;
    SiegeApp& operator=(const SiegeApp&) = delete;

    // Sets everything up and loads the game scene. Input comes from `input` when given (scripted
    // players), else from SDL in a window and from nothing headless. False (with the reason logged
    // and in Error()) when the app cannot start at all, e.g. no window could be opened.
    bool Start(engine::IInputBackend* input = nullptr);
    // Runs the loop until the options say stop (frames, screenshot) or the window closes, then
    // announces the quit. Returns the process exit code.
    int Run();
    // Where the autoplayer writes its lines (standard output unless set before Run).
    void SetOutput(std::ostream& out) { m_output = &out; }

    engine::Scene& GetScene();
    // The authored assets of this run (valid after Start).
    GameAssets& Assets();
    engine::FrameLoop& Loop();
    // The input an autoplayed run's scripted player acts through (for benchmarks that drive the
    // player frame by frame).
    engine::ScriptedInput& ScriptedPlayerInput();
    // True when the game configuration could not be used and the error screen is shown instead.
    bool ShowsConfigurationError() const;
    const std::string& Error() const;

private:
    struct Parts;
    // Runs the frames: the replay's, or the clock's (recorded when asked) until a quit or --frames.
    // Returns false when a replay was stopped before its last frame.
    bool RunFrames(const Autoplayer* reporter);
    // Compares a replay's lines and end with this run's; prints the verdict; the exit code.
    int CheckReplayOutcome(const std::vector<std::string>& lines);
    AppOptions m_options;
    std::unique_ptr<Parts> m_parts;
    std::ostream* m_output;
};

// The whole program: parse, run, exit code.
int RunSiegepath(int argc, char** argv);

}  // namespace game
