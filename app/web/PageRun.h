#pragma once
// The browser page's one run of the game (app/web/main.cpp), shared with what the page calls into
// it (PageCalls.cpp).
#include <memory>
#include <string>

#include "app/SiegeApp.h"

namespace game::web {

struct PageRun {
    std::unique_ptr<SiegeApp> app;
    // The run is over (EndRun): nothing steps it or ends it again.
    bool ended = false;
    bool virtualTime = false;
    bool timeFrames = false;
    bool firstFrameNoted = false;
    std::string screenshotFile;
};

PageRun& Run();
// Stops the browser's calls into the frame loop and tells the page how the run ended.
void EndRun(int exitCode);

}  // namespace game::web
