// A process that writes preferences, queues events and sends them is killed at random moments, many
// times. After every kill the store opens without damage (its integrity check passes and nothing is
// moved aside) and nothing the writer had committed is lost: the writer reports each step only once
// its writes returned, so every reported step must be found, in order. An event sent just before a
// kill, while the queue still holds it, is sent again: that duplicate is the only one the queue's
// order allows, and it carries the insert id of the first copy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

namespace MirelModules::Analytics {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 200;
constexpr std::size_t kQueueKept = 16;  // the writer sends (dequeues) the oldest beyond this

std::string ValueOf(int step) { return "value of step " + std::to_string(step) + std::string(200, 'v'); }

int StepOf(const TrackEventCacheData& event) {
    const ParameterMap data = event.GetEventData();  // queued values come back as text
    return std::stoi(std::get<std::string>(data.at("step")));
}

// One step, one frame of the game: a text, the step counter, then one more queued event; the oldest
// event beyond the kept number is sent (a line "step insert-id" appended to the sent log in one write)
// before the queue is saved. The frame's writes are committed together, then the step is reported.
[[noreturn]] void WriteUntilKilled(const std::string& path, const std::string& sentLog, int report) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int sent = open(sentLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    auto store = engine::MakeSqlitePreferencesStore(path);
    engine::SetPreferences(store.get());
    auto queue = TrackEventCacheDataQueue::Load();
    // A step is done once its event is queued: one cut off before that is done again.
    int done = 0;
    for (auto scan = TrackEventCacheDataQueue::Load(); scan.Count() > 0;) done = StepOf(scan.Dequeue());
    for (int step = done + 1; step < 1000000; ++step) {
        store->SetString("value " + std::to_string(step % 50), ValueOf(step));
        store->SetInt("step", step);
        const ParameterMap data{{"step", step}};
        queue.Enqueue("STEP", &data, nullptr, ETrackingEndpoint::AMPLITUDE);
        while (queue.Count() > kQueueKept) {
            const TrackEventCacheData& oldest = queue.Dequeue();
            const std::string line = std::to_string(StepOf(oldest)) + " " + oldest.insertId + "\n";
            if (write(sent, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(1);
        }
        queue.Save();
        // The step is one frame: its writes are committed together at its end, as the frame loop does.
        store->CommitFrame();
        if (write(report, &step, sizeof step) != sizeof step) break;
    }
    _exit(1);
}

// The sent log: (step, insert id) per line, in the order sent.
std::vector<std::pair<int, std::string>> SentLog(const std::string& path) {
    std::vector<std::pair<int, std::string>> sent;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::pair<int, std::string> entry;
        fields >> entry.first >> entry.second;
        sent.push_back(entry);
    }
    return sent;
}

TEST(KilledWriter, NothingCommittedIsLostAndTheStoreOpensUndamaged) {
    // On tmpfs where there is one: a kill is the death of the process, not of the machine, so the
    // syncs of a disk add nothing to what is tested here but time.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("killed_writer_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Removed however the test ends (an assertion returns early).
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removeDir(
        &dir, [](const fs::path* gone) {
            std::error_code ignored;
            fs::remove_all(*gone, ignored);
        });
    const std::string path = (dir / "prefs.db").string();
    const std::string sentLog = (dir / "sent.log").string();

    std::mt19937 random(20261224);  // where each kill falls varies; what is asserted does not
    int reported = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            WriteUntilKilled(path, sentLog, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Let the writer report a few steps, then kill it wherever it is in the next one.
        const int steps = std::uniform_int_distribution<int>(1, 8)(random);
        for (int i = 0; i < steps; ++i)
            ASSERT_EQ(read(pipeEnds[0], &reported, sizeof reported), ssize_t{sizeof reported});
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The reports still in the pipe: the last is the last step the writer finished.
        for (int later = 0; read(pipeEnds[0], &later, sizeof later) == ssize_t{sizeof later};)
            reported = later;
        close(pipeEnds[0]);

        engine::LogCapture log;
        auto store = engine::MakeSqlitePreferencesStore(path);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "the store opened with a complaint";
        const int step = store->GetInt("step");
        ASSERT_GE(step, reported) << "a reported step was lost";
        ASSERT_LE(step, reported + 1);
        // The last 49 steps' texts (the 50th slot may already hold the next step's text).
        for (int earlier = std::max(1, step - 48); earlier <= step; ++earlier) {
            ASSERT_EQ(store->GetString("value " + std::to_string(earlier % 50)), ValueOf(earlier)) << earlier;
        }
        // The queue was saved after the counter: it ends at the reported step or at the step after.
        engine::SetPreferences(store.get());
        auto queue = TrackEventCacheDataQueue::Load();
        engine::SetPreferences(nullptr);
        const std::size_t queued = queue.Count();
        int last = 0;
        int first = 0;
        for (int expected = -1; queue.Count() > 0;) {
            last = StepOf(queue.Dequeue());
            if (first == 0) first = last;
            if (expected >= 0) {
                EXPECT_EQ(last, expected) << "events are kept in the order queued";
            }
            expected = last + 1;
        }
        EXPECT_EQ(queued, std::min<std::size_t>(kQueueKept, static_cast<std::size_t>(last)));
        EXPECT_GE(last, reported) << "a reported event was lost";
        EXPECT_LE(last, step);
        // Sent and queued events meet: the oldest queued one is the next to send, or the last sent
        // when the kill fell between sending it and saving the queue.
        const auto sentSteps = SentLog(sentLog);
        if (!sentSteps.empty()) {
            EXPECT_TRUE(first == sentSteps.back().first + 1 || first == sentSteps.back().first)
                << "first queued " << first << ", last sent " << sentSteps.back().first;
        }
    }
    // Every event was sent in the order queued; a step sent twice is sent twice in a row (the only
    // duplicate one send per save allows), with the insert id of its first copy.
    const auto sentSteps = SentLog(sentLog);
    ASSERT_GT(sentSteps.size(), 100u);
    std::set<std::string> ids;
    int duplicates = 0;
    for (std::size_t i = 1; i < sentSteps.size(); ++i) {
        const auto& [previous, previousId] = sentSteps[i - 1];
        const auto& [current, id] = sentSteps[i];
        if (current == previous) {
            ++duplicates;
            EXPECT_EQ(id, previousId) << "a duplicate of step " << current << " is not marked as one";
        } else {
            EXPECT_EQ(current, previous + 1) << "sent out of order or with a gap";
            EXPECT_TRUE(ids.insert(id).second) << "two events share the insert id " << id;
        }
    }
    EXPECT_EQ(sentSteps.front().first, 1);
    EXPECT_LE(duplicates, kRounds);
    ::testing::Test::RecordProperty("duplicates", duplicates);
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace MirelModules::Analytics
