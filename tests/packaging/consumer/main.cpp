// The studio's game loop, as plain as a host's can be: no coroutines, no engine of the modules'.
//   studio_game <configuration service address> <data dir>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "glue.h"

namespace {

// Tests the condition before each step, so one that already holds costs no frame, and once more
// after the last step so that its effect still counts. With the 5 ms sleep, 2000 frames give at
// least 10 seconds of waiting.
template <typename Done>
bool LoopUntil(Done done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        studio::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: studio_game <service address> <data dir>\n";
        return 2;
    }
    const std::string dataDir = argv[2];
    std::cout << "host standard: " << __cplusplus << "\n";
    std::cout << "glue standard: " << studio::GlueStandard() << "\n";
    studio::Start(STUDIO_RESOURCES, dataDir, argv[1], dataDir + "/modules.log");

    if (!LoopUntil([] { return studio::ConfigurationArrived() && studio::AnalyticsRunning(); }, 2000)) {
        std::cerr << "the configuration or analytics did not start\n";
        // Start has already run, so the modules are shut down on this early way out too.
        studio::Stop();
        return 1;
    }
    const int tick = studio::SnakeTickMs();
    std::cout << "snakeTickMs = " << tick << "\n";
    studio::ReportLevel(1, tick);
    // PendingEvents gives -1 when there is no analytics module, which never equals 0, so that case
    // ends as not drained.
    const bool drained = LoopUntil([] { return studio::PendingEvents() == 0; }, 2000);
    const bool stopped = studio::Stop();
    std::cout << "events sent: " << (drained ? "yes" : "no")
              << ", stopped in time: " << (stopped ? "yes" : "no") << "\n";
    return drained && stopped ? 0 : 1;
}
