// The browser build's program. The page's query is its command line (app/web/page.js). The frame
// loop is stepped from the browser's animation callback and never blocks it: a played run steps one
// frame per callback on the wall clock; a headless run (autoplay) plays on virtual time as many
// frames as fit in a share of each callback and shows the last one on the canvas.
#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/SiegeApp.h"
#include "app/web/PageRun.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "modules/analytics/DesktopServiceClients.h"

namespace {

using game::web::EndRun;
using game::web::PageRun;
using game::web::Run;

// Of each animation callback (about 16 ms at 60 Hz), the share a virtual-time run may take: the
// browser keeps the rest for drawing and input.
constexpr double kVirtualTimeBudgetMs = 12.0;

// clang-format off
// The page's state for whoever watches it (page.js, the browser test).
EM_JS(void, siege_page_state, (const char* state, int exitCode), {
    Module.siegeState = UTF8ToString(state);
    if (exitCode >= 0) Module.siegeExitCode = exitCode;
});

// When the page's first frame was drawn, in ms since the navigation began (Module.siegeFirstFrameMs).
EM_JS(void, siege_note_first_frame, (), { Module.siegeFirstFrameMs = performance.now(); });

// Whoever watches the page (the benchmark) asked, before it loaded, for every frame to be drawn and
// timed: one frame per callback, its main-thread time kept in Module.siegeFrameTimes.
EM_JS(int, siege_frame_timing_asked, (), { return Module.siegeTimeFrames ? 1 : 0; });
EM_JS(void, siege_note_frame_time, (double gameTime, double ms), {
    (Module.siegeFrameTimes || (Module.siegeFrameTimes = [])).push({gameTime: gameTime, ms: ms});
});

// Why the browser's store could not be opened; empty when it is in use.
EM_JS(char*, siege_store_error, (), {
    var text = Module.siegeStoreError || "";
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

std::string StoreError() {
    char* text = siege_store_error();
    std::string error = text != nullptr ? text : "";
    std::free(text);
    return error;
}

void OnAnimationFrame() {
    PageRun& run = Run();
    const double start = emscripten_get_now();
    bool going = true;
    do {
        // A frame waiting for the configuration service ends the callback: the service's answer
        // arrives only once the browser has its turn again.
        const bool last = !run.virtualTime || run.timeFrames || run.app->LoadsConfiguration() ||
                          emscripten_get_now() - start >= kVirtualTimeBudgetMs;
        if (run.virtualTime) run.app->SetDrawsEveryFrame(last);
        const double stepStart = emscripten_get_now();
        going = run.app->Step();
        if (run.timeFrames && going)
            siege_note_frame_time(run.app->Loop().GetTime().GameTime(), emscripten_get_now() - stepStart);
        if (going && last && !std::exchange(run.firstFrameNoted, true)) siege_note_first_frame();
        // The screenshot's frame stays on the canvas: the page stops there, the run paused.
        if (going && !run.screenshotFile.empty() && std::filesystem::exists(run.screenshotFile)) {
            run.app->SetDrawsEveryFrame(false);
            emscripten_cancel_main_loop();
            std::cout << "screenshot: the frame is on the canvas; the run is paused there" << std::endl;
            siege_page_state("paused", -1);
            return;
        }
        if (last) break;
    } while (going);
    if (!going) EndRun(run.app->Finish());
}

}  // namespace

namespace game::web {

PageRun& Run() {
    static PageRun run;
    return run;
}

void EndRun(int exitCode) {
    emscripten_cancel_main_loop();
    Run().ended = true;
    siege_page_state("exited", exitCode);
}

}  // namespace game::web

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A scripted player needs virtual time, which the command line calls headless: in a page it
    // still draws to the canvas.
    bool autoplay = false;
    for (const std::string& arg : args) autoplay = autoplay || arg == "--autoplay";
    if (autoplay) args.insert(args.begin(), "--headless");
    game::ParsedCommandLine parsed = game::ParseCommandLine(args);
    if (parsed.exitCode) {
        (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << std::endl;
        siege_page_state("exited", *parsed.exitCode);
        return *parsed.exitCode;
    }
    game::AppOptions options = parsed.options;
    options.browserPage = true;

    // The console is the page's terminal: warnings and errors (everything with ?verbose). The log
    // file of the desktop's data dir has no reader in a page, so there is none.
    engine::LogRouting routing;
    routing.terminalLevel = options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning;
    routing.colour = false;
    if (auto failure = engine::RouteLog(routing)) engine::Log::Warning(*failure);

    if (const std::string error = StoreError(); !error.empty()) {
        // The data dir stays in the page's memory: nothing of this run is kept.
        engine::Log::Warning("The browser's store cannot be opened (" + error +
                             "); preferences are kept in memory for this run");
    }
    // What the desktop appends to analytics.jsonl goes to the console, one message a line.
    MirelModules::Analytics::SetLineSink([](const std::string& line) { std::cout << line << std::endl; });

    PageRun& run = Run();
    run.virtualTime = options.headless;
    run.timeFrames = siege_frame_timing_asked() != 0;
    if (options.screenshotFile) run.screenshotFile = *options.screenshotFile;
    run.app = std::make_unique<game::SiegeApp>(options);
    if (!run.app->Start()) {
        siege_page_state("exited", 1);
        return 1;
    }
    // The browser calls back once per displayed frame; main returns to it at once.
    emscripten_set_main_loop(OnAnimationFrame, 0, false);
    return 0;
}
