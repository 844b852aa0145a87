// The game sending its analytics to a live collector, killed at 100 random moments while it sends:
// every event that was ever found queued (in the store, after a kill) reaches the collector, and
// the collector holds each event once. The collector fails a share of the requests on purpose and
// answers slowly, so kills fall into batches in flight and into answers lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/AmplitudeOutbox.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"
#include "tests/app/HeadlessOptions.h"
#include "tools/mirel_analytics/AnalyticsCollector.h"
#include "tools/mirel_analytics/CollectorServer.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;
using MirelModules::Analytics::AmplitudeOutbox;
using MirelModules::Analytics::TrackEventCacheDataQueue;

constexpr int kKills = 100;

pid_t StartGame(const fs::path& dataDir, const std::string& server, const std::vector<std::string>& extra) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::vector<std::string> args = {SIEGEPATH_BINARY, "--headless",         "--data-dir",
                                     dataDir.string(), "--analytics-server", server};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(SIEGEPATH_BINARY, argv.data());
    _exit(127);
}

// The insert ids of the Amplitude events the game's store holds, waiting: in the sender's outbox
// and in the analytics module's own queue.
std::set<std::string> Queued(const fs::path& dataDir) {
    std::set<std::string> ids;
    engine::LogCapture quiet;
    auto store = engine::MakeSqlitePreferencesStore((dataDir / "preferences.sqlite").string());
    for (const auto& entry : store->Entries()) {
        const auto* text = std::get_if<std::string>(&entry.value);
        if (!text) continue;
        if (entry.key.starts_with(std::string(AmplitudeOutbox::PREFS_KEY) + "_")) {
            std::istringstream lines(*text);
            for (std::string line; std::getline(lines, line);) {
                const Json event = Json::parse(line, nullptr, false);
                if (event.is_object()) ids.insert(event.value("insert_id", ""));
            }
        } else if (entry.key == TrackEventCacheDataQueue::PREFS_KEY) {
            const Json queue = Json::parse(*text, nullptr, false);
            if (!queue.is_object()) continue;
            for (const Json& event : queue.value("m_data", Json::array())) {
                if (event.value("endPoint", -1) == 0) ids.insert(event.value("insertId", ""));
            }
        }
    }
    return ids;
}

TEST(AnalyticsKill, AGameKilledWhileSendingLosesNothingQueuedAndTheCollectorKeepsEachEventOnce) {
    const fs::path base = TestDataDir("analytics-kill");
    fs::remove_all(base);
    const fs::path dataDir = base / "data";
    const fs::path collected = base / "collected";
    fs::create_directories(collected);
    MirelTools::CollectorOptions options;
    options.failRate = 0.3;
    options.slowMs = 100;
    options.seed = 20270102;
    MirelTools::AnalyticsCollector collector(collected, options);
    MirelTools::CollectorServer server(collector, {});
    ASSERT_GT(server.Start(0), 0);

    std::mt19937 random(4242);  // where each kill falls varies; what is asserted does not
    std::set<std::string> everQueued;
    std::set<std::string> queued;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const std::size_t requestsBefore = collector.Requests();
        const pid_t game = StartGame(dataDir, server.Endpoint(),
                                     {"--autoplay", "--levels", "1000", "--seed", std::to_string(kill + 1)});
        ASSERT_GT(game, 0);
        if (!queued.empty()) {
            // A run sends what the runs before it left at once: killed once it sends, within its
            // first answers or just after them.
            const auto giveUp = std::chrono::steady_clock::now() + 5s;
            while (collector.Requests() == requestsBefore && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 150)(random)));
        } else {
            // Nothing to send yet: killed at start-up, before or after its own events are stored (a
            // build with sanitizers takes longer to get there).
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 800)(random)));
        }
        ::kill(game, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed: " << status;
        queued = Queued(dataDir);
        everQueued.insert(queued.begin(), queued.end());
    }
    ASSERT_GE(everQueued.size(), static_cast<std::size_t>(kKills / 2))
        << "too few events went through the kills to show anything";

    // Runs that end normally, against a collector that now behaves, send what the kills left.
    collector.SetFailRate(0.0);
    std::set<std::string> kept;
    for (int run = 0; run < 5; ++run) {
        const pid_t game = StartGame(dataDir, server.Endpoint(), {"--frames", "600"});
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        kept.clear();
        std::ifstream file(collector.EventsFile());
        for (std::string line; std::getline(file, line);)
            EXPECT_TRUE(kept.insert(Json::parse(line).at("insert_id")).second) << "kept twice: " << line;
        if (std::includes(kept.begin(), kept.end(), everQueued.begin(), everQueued.end())) break;
    }
    // Still queued at the end is not lost: the next run sends it (an event the module holds until
    // the install attribution has arrived or its wait is over, say).
    const std::set<std::string> stillQueued = Queued(dataDir);
    std::vector<std::string> lost;
    for (const auto& id : everQueued) {
        if (!kept.contains(id) && !stillQueued.contains(id)) lost.push_back(id);
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << everQueued.size()
                              << " queued events never arrived, "
                              << "among them " << (lost.empty() ? std::string() : lost.front());
    EXPECT_LT(stillQueued.size(), everQueued.size() / 4) << "most of what was queued has arrived";
    // The kills cut batches short: the collector was sent copies, and kept none of them.
    EXPECT_GT(collector.Duplicates(), 0u);
    fs::remove_all(base);
}

}  // namespace
}  // namespace game
