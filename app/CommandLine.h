#pragma once
// The command line of siegepath.
#include <optional>
#include <string>
#include <vector>

namespace game {

// The bounds the command line enforces.
inline constexpr int kMaxFrames = 2147483647;
inline constexpr unsigned kMaxSeed = 4294967295u;
inline constexpr int kMaxLevels = 1000;
inline constexpr double kMaxScreenshotSeconds = 600.0;
// The largest --army: beyond it a stress scene no longer fits the battlefield.
inline constexpr int kMaxArmy = 5000;

struct AppOptions {
    bool headless = false;
    std::optional<int> frames;
    std::optional<std::string> screenshotFile;
    std::optional<double> screenshotAt;
    std::optional<std::string> dataDir;
    std::optional<unsigned> seed;
    // A scripted player plays `levels` levels in a row and the run ends (headless only).
    bool autoplay = false;
    int levels = 1;
    // With --autoplay: every army, blue and red at every level, has this many soldiers (a stress
    // scene), whatever the configuration's armies tab says.
    std::optional<int> army;
    // With --autoplay: one JSON object per finished level is appended to this file (for tools).
    std::optional<std::string> levelLog;
    // Plays this variant of "Configs/VariantConfig" for this run, leaving the stored choice alone.
    std::optional<std::string> variant;
    // "legal" or "ads": that consent popup is shown over the start view (for the screens' designers).
    std::optional<std::string> showConsent;
    // The base address of a configuration service for this run (ending in /configuration-feeder).
    std::optional<std::string> configServer;
    // Where analytics events are sent this run (a collector or the service), instead of being
    // written to analytics.jsonl.
    std::optional<std::string> analyticsServer;
    // No sound output even in a window.
    bool mute = false;
    // The terminal shows every log message, not only warnings and errors.
    bool verbose = false;
    // Write a replay of this run to this file as it goes.
    std::optional<std::string> recordFile;
    // Play this replay (headless unless `window`).
    std::optional<std::string> replayFile;
    bool window = false;
    // Runs in a browser page (set by the browser build, not on the command line): a headless run
    // still draws to the page's canvas, and the browser's animation callback paces the frames.
    bool browserPage = false;
};

struct ParsedCommandLine {
    AppOptions options;
    // Set when the program should end at once with this exit code (0 for --help, 2 for a command-line
    // error): the text to print is in `message`.
    std::optional<int> exitCode;
    std::string message;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The data dir: --data-dir, else $XDG_DATA_HOME/siegepath, else ~/.local/share/siegepath, else
// nullopt (no home at all: the app keeps its preferences in memory).
std::optional<std::string> ResolveDataDir(const AppOptions& options);

}  // namespace game
