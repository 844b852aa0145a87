#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/ServiceClients.h"

namespace MirelModules::Analytics {
namespace {

using Json = nlohmann::json;

class DesktopClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is built from the seed and the test name, so a repeat with the same seed lands
        // on the same folder. Deleting it first keeps lines of an aborted run out of the counts,
        // and leaves the folder absent until a client or the test creates it.
        m_dir = std::filesystem::temp_directory_path() /
                ("analytics-desktop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        SetDataDirectory(m_dir);
    }
    void TearDown() override {
        // The desktop Adjust client remembers a reported attribution on its worker after telling the
        // game; a next start waits for that, so nothing writes into the folder while it is removed.
        ServiceClients::Adjust().Start(AdjustConfig{});
        // Unset before the deletion: without a data directory the clients write nothing, so a
        // later call cannot bring the folder back.
        SetDataDirectory({});
        std::filesystem::remove_all(m_dir);
    }
    // Parses the log line by line. A missing file gives an empty vector, and a line that is not
    // complete JSON throws and so fails the test, which also checks that a record never spans two
    // lines.
    std::vector<Json> Lines() const {
        std::vector<Json> lines;
        std::ifstream file(m_dir / "analytics.jsonl");
        for (std::string line; std::getline(file, line);) lines.push_back(Json::parse(line));
        return lines;
    }
    // Returns the raw text, so a search also covers key names and fields that no expectation looks
    // at.
    std::string FileText() const {
        std::ifstream file(m_dir / "analytics.jsonl");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path m_dir;
};

TEST_F(DesktopClientsTest, EveryCallIsOneJsonLineAndSecretsAreOnlyMarkedAsSet) {
    ServiceClients::Amplitude().Init("secret-amplitude-key");
    // One value of each kind: integer, float, text and empty. 0.5f is exact in binary, so it
    // equals the 0.5 parsed from the expected JSON; 0.1f widened to double would not equal 0.1.
    const ParameterMap data{
        {"level", 3}, {"ratio", 0.5f}, {"name", std::string("castle")}, {"none", ParameterValue{}}};
    ServiceClients::Amplitude().LogEvent("LEVEL_DONE", &data, "id-1");
    ServiceClients::Amplitude().LogRevenue("gems", 2, 1.5);
    ServiceClients::Firebase().LogEvent("F", {{"a", 1.0}, {"b", std::string("x")}}, "id-2");
    AdjustConfig config;
    config.appToken = "secret-adjust-token";
    ServiceClients::Adjust().Start(config);
    AdjustEvent event;
    event.eventToken = "purchase";
    event.SetRevenue(0.99, std::string("EUR"));
    event.insertId = "id-3";
    ServiceClients::Adjust().TrackEvent(event);
    FacebookInitOptions options;
    options.appId = "secret-facebook-id";
    ServiceClients::Facebook().Init(options);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    // Whole objects are compared here, so an extra field fails too; key order does not matter.
    EXPECT_EQ(lines[0], Json::parse(R"({"service":"Amplitude","call":"Init","apiKeySet":true})"));
    EXPECT_EQ(lines[1], Json::parse(R"({"service":"Amplitude","call":"LogEvent","eventName":"LEVEL_DONE",
                                       "insertId":"id-1",
                                       "eventData":{"level":3,"name":"castle","none":null,"ratio":0.5}})"));
    EXPECT_EQ(lines[2]["price"], 1.5);
    // Firebase parameters are an array of name and value pairs, so here their order counts, unlike
    // in Amplitude's eventData object.
    EXPECT_EQ(lines[3]["parameters"], Json::parse(R"([{"name":"a","value":1.0},{"name":"b","value":"x"}])"));
    EXPECT_EQ(lines[3]["insertId"], "id-2");
    EXPECT_EQ(lines[4]["appTokenSet"], true);
    EXPECT_EQ(lines[5]["revenue"], 0.99);
    EXPECT_EQ(lines[5]["currency"], "EUR");
    EXPECT_EQ(lines[5]["insertId"], "id-3");
    EXPECT_EQ(lines[6]["appIdSet"], true);
    EXPECT_EQ(FileText().find("secret"), std::string::npos);
}

// Each event sets the user properties again; every line shows them as they were at that call, also
// when they change back and forth, and texts that need escaping are written as JSON.
TEST_F(DesktopClientsTest, UserPropertiesAreWrittenAsTheyAreAtEachCall) {
    ParameterMap properties{{"session", 1}, {"app", std::string("Siegepath")}};
    IAmplitudeClient& amplitude = ServiceClients::Amplitude();
    amplitude.SetUserProperties(properties);
    amplitude.SetUserProperties(properties);
    properties["session"] = 2;
    amplitude.SetUserProperties(properties);
    properties["name"] = std::string("say \"hi\"\n");
    amplitude.SetUserProperties(properties);
    properties.erase("name");
    properties["session"] = 1;
    amplitude.SetUserProperties(properties);
    amplitude.SetUserProperties({});
    amplitude.UploadEvents();  // the properties go out with the next line

    const auto lines = Lines();
    // Six SetUserProperties calls, the identical second one included, plus the UploadEvents.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0]["properties"], Json::parse(R"({"app":"Siegepath","session":1})"));
    EXPECT_EQ(lines[1]["properties"], lines[0]["properties"]);
    EXPECT_EQ(lines[2]["properties"], Json::parse(R"({"app":"Siegepath","session":2})"));
    EXPECT_EQ(lines[3]["properties"],
              Json::parse(R"({"app":"Siegepath","name":"say \"hi\"\n","session":2})"));
    EXPECT_EQ(lines[4]["properties"], lines[0]["properties"]);
    EXPECT_EQ(lines[5]["properties"], Json::object());
}

// A log that cannot be written (a full disk, a data dir that cannot be made) is reported once a run,
// not at every call: neither a line that only reached the file's buffer nor a write that works in
// between brings the report back. A new data directory is a new log.
TEST_F(DesktopClientsTest, AFailingLogIsReportedOnceARun) {
    std::filesystem::create_directories(m_dir);
    std::filesystem::create_symlink("/dev/full", m_dir / "analytics.jsonl");
    engine::LogCapture log;
    IAmplitudeClient& amplitude = ServiceClients::Amplitude();
    for (int i = 0; i < 5; ++i) {
        amplitude.SetUserProperties({{"session", i}});  // buffered until the event's own line
        amplitude.LogEvent("E", nullptr, "id");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.HasFragment("Cannot write the analytics log " + (m_dir / "analytics.jsonl").string() +
                                ": No space left on device;"));

    std::filesystem::remove(m_dir / "analytics.jsonl");
    amplitude.UploadEvents();
    EXPECT_EQ(Lines().size(), 1u);
    std::filesystem::remove(m_dir / "analytics.jsonl");
    std::filesystem::create_directories(m_dir / "analytics.jsonl");  // a folder where the file should be
    for (int i = 0; i < 5; ++i) amplitude.UploadEvents();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

    SetDataDirectory(m_dir);
    amplitude.UploadEvents();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.HasFragment(": Is a directory;"));
}

// A run killed in the middle of a line: the next run's first line starts on a line of its own.
TEST_F(DesktopClientsTest, ALineCutOffByAKillIsNotGluedToTheNextRunsFirstLine) {
    std::filesystem::create_directories(m_dir);
    const std::string earlier = R"({"service":"Amplitude","call":"UploadEvents"})";
    std::ofstream(m_dir / "analytics.jsonl") << earlier << "\n"
                                             << R"({"service":"Amplitude","call":"Log)";
    ServiceClients::Amplitude().UploadEvents();
    ServiceClients::Amplitude().UploadEvents();
    EXPECT_EQ(FileText(), earlier + "\n" + R"({"service":"Amplitude","call":"Log)" + "\n" + earlier + "\n" +
                              earlier + "\n");

    // A file that ends whole, and an empty one, get no blank line.
    SetDataDirectory(m_dir);
    ServiceClients::Amplitude().UploadEvents();
    EXPECT_EQ(FileText().find("\n\n"), std::string::npos);
    std::filesystem::resize_file(m_dir / "analytics.jsonl", 0);
    SetDataDirectory(m_dir);
    ServiceClients::Amplitude().UploadEvents();
    EXPECT_EQ(FileText(), earlier + "\n");
}

TEST_F(DesktopClientsTest, NothingIsWrittenWithoutADataDirectory) {
    SetDataDirectory({});
    EXPECT_TRUE(AnalyticsLogPath().empty());
    ServiceClients::Amplitude().UploadEvents();
    // SetUp left the folder absent, so its existence would prove that something was still written
    // to the old path.
    EXPECT_FALSE(std::filesystem::exists(m_dir));
}

TEST_F(DesktopClientsTest, TheAttributionFromTheSettingsIsReportedFromAWorkerThread) {
    engine::Resources::ScopedOverride settings(
        "Analytics/Settings",
        R"({"desktopAttribution": {"network": "Organic", "campaign": "none", "costAmount": 0.1}})");
    std::promise<std::pair<AdjustAttribution, std::thread::id>> reported;
    std::string threadName;
    AdjustConfig config;
    config.attributionChangedDelegate = [&](const AdjustAttribution& attribution) {
        // Linux limits a thread name to 16 bytes including the terminating zero.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        // Stored before set_value, which makes it visible to the test thread once the future is
        // ready; no lock is needed.
        threadName = name;
        reported.set_value({attribution, std::this_thread::get_id()});
    };
    ServiceClients::Adjust().Start(config);
    auto future = reported.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto [attribution, thread] = future.get();
    EXPECT_EQ(attribution.network, std::optional<std::string>("Organic"));
    EXPECT_EQ(attribution.costAmount, std::optional<double>(0.1));
    // A key absent from the settings stays unset instead of becoming an empty text.
    EXPECT_FALSE(attribution.adid.has_value());
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(threadName, "attribution") << "named, for whoever lists the game's threads";
}

// Each Start is one launch of the app; the data directory outlives them. The store outlives them
// too, until it is reset: a store that has received no attribution is told it again.
TEST_F(DesktopClientsTest, AnAttributionIsReportedWhenItChangesNotAtEveryLaunch) {
    engine::ScopedMemoryPreferences prefs;
    // What the module keeps once an attribution has arrived.
    const auto received = [&prefs] {
        prefs.Store().SetString(InstallParameters::PREFS_KEY, R"({"m_haveBeenReceived":true})");
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> reported;
    AdjustConfig config;
    config.attributionChangedDelegate = [&](const AdjustAttribution& attribution) {
        std::lock_guard lock(mutex);
        reported.push_back(attribution.network.value_or("<none>"));
        changed.notify_all();
    };
    const auto launchWith = [&](const char* settingsJson, std::size_t expectedReports) {
        engine::Resources::ScopedOverride settings("Analytics/Settings", settingsJson);
        ServiceClients::Adjust().Start(config);
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return reported.size() >= expectedReports; });
    };
    const char* organic = R"({"desktopAttribution": {"network": "Organic", "costAmount": 0.25}})";
    const char* paid = R"({"desktopAttribution": {"network": "Paid", "campaign": "spring"}})";
    ASSERT_TRUE(launchWith(organic, 1));
    received();
    launchWith(organic, 1);  // the same attribution again: nothing to report
    ASSERT_TRUE(launchWith(paid, 2));
    launchWith(paid, 2);
    ASSERT_TRUE(launchWith(organic, 3));
    // A launch that finds the first report finished reports nothing more.
    launchWith(organic, 3);
    // The store is reset: the same attribution is reported to it again, once.
    prefs.Store().DeleteAll();
    ASSERT_TRUE(launchWith(organic, 4));
    received();
    launchWith(organic, 4);
    ServiceClients::Adjust().Start(AdjustConfig{});  // joins any report still running
    std::lock_guard lock(mutex);
    EXPECT_EQ(reported, (std::vector<std::string>{"Organic", "Paid", "Organic", "Organic"}));

    int changedLines = 0;
    for (const auto& line : Lines()) changedLines += line["call"] == "AttributionChanged";
    EXPECT_EQ(changedLines, 4);
}

// On a full disk the remembered attribution stays as it was, not an empty file: the next launch
// still knows what was reported. (A file size limit of 0 stands in for the full disk, in a child.)
TEST_F(DesktopClientsTest, AFullDiskLeavesTheRememberedAttributionWhole) {
    const auto launchWith = [](const char* settingsJson) {
        engine::Resources::ScopedOverride settings("Analytics/Settings", settingsJson);
        std::promise<void> reported;
        AdjustConfig config;
        config.attributionChangedDelegate = [&reported](const AdjustAttribution&) { reported.set_value(); };
        ServiceClients::Adjust().Start(config);
        const bool done =
            reported.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        ServiceClients::Adjust().Start(AdjustConfig{});  // the report is remembered once it is over
        return done;
    };
    ASSERT_TRUE(launchWith(R"({"desktopAttribution": {"network": "Organic"}})"));
    const auto file = m_dir / "adjust_attribution.json";
    const auto remembered = [&file] {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto attribution = AdjustAttribution::FromJson(text);
        return attribution ? attribution->network : std::nullopt;
    };
    ASSERT_EQ(remembered(), std::optional<std::string>("Organic"));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, 0};
        setrlimit(RLIMIT_FSIZE, &limit);
        engine::LogCapture log;
        const bool reported = launchWith(R"({"desktopAttribution": {"network": "Paid"}})");
        _exit(reported && log.HasFragment("Cannot write " + file.string()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was not logged";
    EXPECT_EQ(remembered(), std::optional<std::string>("Organic"));
}

TEST_F(DesktopClientsTest, WithoutAnAttributionInTheSettingsNoneIsReported) {
    // Well-formed JSON whose network is 100000 nested arrays instead of a text. It has to count as
    // no attribution, just like null, and a reader that recursed once per level could run out of
    // stack on it.
    const std::string deep =
        R"({"desktopAttribution": {"network": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
    for (const std::string& text : {std::string(R"({"desktopAttribution": null})"), deep}) {
        engine::Resources::ScopedOverride settings("Analytics/Settings", text);
        bool called = false;
        AdjustConfig config;
        config.attributionChangedDelegate = [&called](const AdjustAttribution&) { called = true; };
        ServiceClients::Adjust().Start(config);
        EXPECT_FALSE(called);
    }
}

}  // namespace
}  // namespace MirelModules::Analytics
