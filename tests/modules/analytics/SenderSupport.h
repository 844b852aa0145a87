/*
 * Runs a sender's web requests against a collector living in the same process, in time that moves
 * only when a test steps it. Each step advances the manual clock by a sixtieth of a second and
 * then polls the requests; a request that goes out comes back into the fixture through the
 * transport's callback. There it is counted and timed before the fault or the collector answers
 * it. Accepted events end up in a file in the test's own temporary directory, and the checks read
 * that file and the captured log.
 */
#pragma once
// The Amplitude sender against the local collector in-process: the fake web transport hands each
// batch to the collector's logic on the manual clock, unless the test's fault answers instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WebRequest.h"
#include "modules/analytics/AmplitudeEventJson.h"
#include "modules/analytics/AmplitudeSender.h"
#include "modules/analytics/InsertId.h"
#include "tests/support/FakeWebTransport.h"
#include "tools/mirel_analytics/AnalyticsCollector.h"

namespace MirelModules::Analytics::testing {

inline constexpr const char* kEndpoint = "http://127.0.0.1:8124/2/httpapi";

// Public: the fault tables of the tests reach into it.
class SenderAgainstCollector : public ::testing::Test {
public:
    using Json = nlohmann::json;
    // A fault answers a call instead of the collector (none: the collector answers). `call` counts
    // from 0.
    using Fault = std::function<std::optional<engine::FakeWebAnswer>(std::size_t call)>;

    // The process id and the test's name keep apart the directories of tests that run at the same
    // time.
    SenderAgainstCollector()
        : m_dir(std::filesystem::temp_directory_path() /
                ("sender_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // A leftover directory with the same name would otherwise bring old events into this test.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        StartCollector();
    }
    ~SenderAgainstCollector() override {
        // The collector goes before its directory does; the error code keeps a failed delete from
        // throwing out of the destructor.
        m_collector.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    void StartCollector(MirelTools::CollectorOptions options = {}) {
        // Plain assignment would build the new collector while the old one still exists on the
        // same directory. The files stay, so a restart does not forget the events.
        m_collector.reset();
        m_collector = std::make_unique<MirelTools::AnalyticsCollector>(m_dir, options);
    }

    engine::FakeWebAnswer Answer(const engine::FakeWebCall& call) {
        // The fault gets the number from before the increment: 0 for the first call, when m_calls
        // is already 1.
        const std::size_t index = m_calls++;
        m_callTimes.push_back(m_clock.RealTimeSinceStartup());
        if (fault) {
            if (auto answer = fault(index)) return *answer;
        }
        return FromCollector(call);
    }

    // A fault can call this itself to have the events kept and then give the sender a different
    // answer.
    engine::FakeWebAnswer FromCollector(const engine::FakeWebCall& call) {
        const auto answer =
            m_collector->Handle("POST", call.address.path, call.body, m_clock.RealTimeSinceStartup());
        // The collector has already handled the body here, so only the answer is lost.
        if (answer.resetBeforeAnswer)
            return engine::FakeWebAnswer::ResetBeforeAnswer(answer.delayMs / 1000.0);
        auto fake = engine::FakeWebAnswer::Text(answer.body, answer.status);
        fake.headers = answer.headers;
        fake.delaySeconds = answer.delayMs / 1000.0;
        return fake;
    }

    // Frames of 1/60 s: the clock moves, then the web requests poll (the sender steps there).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_clock.Advance(1.0 / 60.0);
            engine::WebRequests::Poll();
        }
    }
    // Adding a half rounds to the nearest frame: 0.2 s gives 12, even if the product falls just
    // under it.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool FramesUntil(const std::function<bool()>& done, double maxSeconds = 600.0) {
        // The limit is time on the manual clock: 600 s are about 36,000 frames. A condition that
        // already holds costs no frame.
        for (double passed = 0.0; passed < maxSeconds; passed += 1.0 / 60.0) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // An event line with a fresh insert id, as the client makes them.
    static std::string Event(const std::string& name, std::string insertId = NewInsertId()) {
        AmplitudeEventContext context;
        context.deviceId = "device-1";
        context.sessionId = 1000;
        return AmplitudeEventLine(context, name, nullptr, "{}", insertId, 1700000000000);
    }

    // The events the collector kept, in order.
    std::vector<Json> Kept() const {
        std::vector<Json> events;
        std::ifstream file(m_dir / MirelTools::AnalyticsCollector::EVENTS_FILE);
        // A missing file gives no lines and so an empty list; a line that is not JSON throws and
        // fails the test.
        for (std::string line; std::getline(file, line);) events.push_back(Json::parse(line));
        return events;
    }
    std::vector<std::string> KeptNames() const {
        std::vector<std::string> names;
        for (const auto& event : Kept()) names.push_back(event.at("event_type"));
        return names;
    }

    bool Logged(engine::LogLevel level, const std::string& fragment) const {
        for (const auto& entry : m_log.Entries()) {
            if (entry.level == level && entry.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    std::size_t CountLogged(const std::string& fragment) const {
        std::size_t count = 0;
        // An entry adds at most one, however often the fragment occurs in it, and its level does
        // not matter.
        for (const auto& entry : m_log.Entries()) count += entry.text.find(fragment) != std::string::npos;
        return count;
    }

    // The order of these members matters: they are built from the top and destroyed from the
    // bottom. The clock exists before its scope, the directory before the collector, and the
    // transport outlives the scope that installs it.
    engine::ManualClock m_clock;
    engine::ScopedClock m_scopedClock{m_clock};
    engine::ScopedMemoryPreferences m_prefs;
    engine::LogCapture m_log;
    std::filesystem::path m_dir;
    std::unique_ptr<MirelTools::AnalyticsCollector> m_collector;
    Fault fault;
    std::size_t m_calls = 0;
    std::vector<double> m_callTimes;
    engine::FakeWebTransport m_transport{[this](const engine::FakeWebCall& call) { return Answer(call); }};
    engine::ScopedWebTransport m_scopedTransport{m_transport};
};

}  // namespace MirelModules::Analytics::testing
