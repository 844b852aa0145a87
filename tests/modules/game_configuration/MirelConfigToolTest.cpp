/*
 * Runs the mirel-config command line in-process and checks its exit codes, its two output streams
 * and what it keeps in its data folder from one run to the next. The fetches pass through the fake
 * transport to the fixture's service, which answers from a scratch folder and refuses hosts other
 * than its own. The runs of one test share one data folder, so the order of the commands is part
 * of what is tested. The tests after that leave the fake transport aside: one starts servers on a
 * port, the other hands requests straight to the service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "modules/analytics/framework/TrackerRegistry.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"
#include "tests/modules/game_configuration/LocalServiceFixture.h"
#include "tools/mirel_config/MirelConfigTool.h"

namespace MirelModules::GameConfiguration {
namespace {

namespace fs = std::filesystem;
using testing::InProcessConfigService;

class MirelConfigToolTest : public testing::ConfigTest {
protected:
    // The registry is reached through static calls and so outlives a test. Emptying it on both
    // sides keeps trackers from passing into this test or out of it.
    MirelConfigToolTest() { Analytics::TrackerRegistry::ForgetInstances(); }
    ~MirelConfigToolTest() override { Analytics::TrackerRegistry::ForgetInstances(); }

    // Every command gets the same data folder, which is how one run finds what an earlier one
    // stored. Both streams are emptied first, so m_out and m_err hold the text of the latest run
    // alone.
    int Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(DataDir().string());
        m_out.str("");
        m_err.str("");
        return MirelTools::RunMirelConfig(args, m_out, m_err);
    }

    bool Printed(const std::string& text) const { return m_out.str().find(text) != std::string::npos; }

    // The tool's requests reach mirel-config's own service in-process.
    InProcessConfigService m_service;
    // A subfolder of the service's scratch folder: the tool's store stays apart from the served
    // JSON files.
    std::filesystem::path DataDir() const { return m_service.Dir() / "data"; }
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// Takes one data folder from empty to fetched, confirmed, used as a fallback, and cleared in two
// stages. Each step relies on what the one before it left behind.
TEST_F(MirelConfigToolTest, FetchThenCachedThenClear) {
    const std::string base = InProcessConfigService::Base();
    ASSERT_EQ(Run({"fetch", "--server", base, "--app-id", "app-1"}), 0) << m_err.str();
    EXPECT_TRUE(Printed("source: service")) << m_out.str();
    EXPECT_TRUE(Printed("variant: served"));

    // The service names the cached configuration unchanged: an answer of the service.
    EXPECT_EQ(Run({"fetch", "--server", base, "--app-id", "app-1"}), 0) << m_err.str();
    EXPECT_TRUE(Printed("source: cache, unchanged on the service")) << m_out.str();
    // The service down, the cache is a fallback.
    EXPECT_EQ(Run({"fetch", "--server", "http://unreachable.test/configuration-feeder", "--app-id", "app-1"}),
              3);
    // The line break is part of the check: without it the text would also match "source: cache,
    // unchanged on the service". The exit code tells the two apart as well, 0 for a confirmed
    // cache and 3 for a fallback.
    EXPECT_TRUE(Printed("source: cache\n")) << m_out.str();

    ASSERT_EQ(Run({"cached"}), 0);
    EXPECT_TRUE(Printed("client id: local-")) << m_out.str();
    // The expected version is worked out again from the served text, so this also shows that the
    // version was stored along with the configuration.
    EXPECT_TRUE(
        Printed("data version: " + MirelTools::LocalConfigService::VersionOf(testing::kServedConfig)));
    EXPECT_TRUE(Printed("variant served"));

    // With --config the configuration goes and the client id stays; the plain clear further down
    // removes the id too.
    ASSERT_EQ(Run({"clear", "--config"}), 0);
    ASSERT_EQ(Run({"cached"}), 0);
    EXPECT_TRUE(Printed("configuration: (none)")) << m_out.str();
    EXPECT_TRUE(Printed("client id: local-"));

    ASSERT_EQ(Run({"clear"}), 0);
    ASSERT_EQ(Run({"cached"}), 0);
    EXPECT_TRUE(Printed("client id: (none)")) << m_out.str();
}

// The variant name is the service's choice: what fetch and cached print of it cannot move the
// cursor, clear the screen or start a line of its own.
TEST_F(MirelConfigToolTest, AServedVariantNameIsPrintedEscaped) {
    m_service.WriteConfig(R"({"variant":"evil\u001b[2J\nsource: service","settings":[{"id":"main"}],
        "weapons":[{"id":"ballista","radiusMin":1,"radiusMax":2}]})");
    ASSERT_EQ(Run({"fetch", "--server", InProcessConfigService::Base(), "--app-id", "app-1"}), 0)
        << m_err.str();
    const std::string fetched = m_out.str();
    EXPECT_TRUE(Printed("\nvariant: evil\\x1b[2J\\nsource: service\n")) << fetched;
    EXPECT_EQ(fetched.find('\x1b'), std::string::npos) << fetched;
    // The first line starting with "source: service" must also be the last one starting with
    // "source: ". The escaped name still contains those words, but after a backslash and the
    // letter n, not after a line break, so it does not count.
    EXPECT_EQ(fetched.find("\nsource: service"), fetched.rfind("\nsource: ")) << "one source line only";

    ASSERT_EQ(Run({"cached"}), 0);
    EXPECT_TRUE(Printed(", variant evil\\x1b[2J\\nsource: service\n")) << m_out.str();
    EXPECT_EQ(m_out.str().find('\x1b'), std::string::npos) << m_out.str();
}

TEST_F(MirelConfigToolTest, ClearingAStoreThatCannotBeWrittenFails) {
    // A folder under the store's file name makes the write fail. The command must then return 1
    // and must not print "cleared".
    fs::create_directories(DataDir() / "preferences.sqlite");  // a folder where the store should be
    EXPECT_EQ(Run({"clear"}), 1);
    EXPECT_EQ(m_out.str().find("cleared"), std::string::npos) << m_out.str();
    EXPECT_NE(m_err.str().find("the preferences store could not be written"), std::string::npos);
}

// The data folder starts empty, so with no service to reach there is no cache either and the
// built-in default is used, which is exit code 4.
TEST_F(MirelConfigToolTest, ExitCodesTellWhereTheConfigurationCameFrom) {
    EXPECT_EQ(Run({"fetch", "--server", "http://unreachable.test/configuration-feeder", "--app-id", "a",
                   "--production"}),
              4)
        << m_err.str();
    EXPECT_TRUE(Printed("source: default")) << m_out.str();
    EXPECT_NE(m_err.str().find("did not come from the service"), std::string::npos);
    {
        // Hides the built-in configuration until the end of this block. With service, cache and
        // default all gone, fetch has nothing to give and returns 1.
        engine::Resources::ScopedOverride hidden("Configs/GameConfig", std::nullopt);
        EXPECT_EQ(Run({"fetch", "--server", "http://unreachable.test/configuration-feeder", "--app-id", "a"}),
                  1);
        EXPECT_NE(m_err.str().find("no configuration could be provided"), std::string::npos);
    }

    // A file address and an address with a query count as usage errors, not as a service that
    // failed to answer, so no fallback is tried.
    EXPECT_EQ(Run({"fetch", "--server", "file:///etc/configuration-feeder", "--app-id", "a"}), 2);
    EXPECT_EQ(Run({"fetch", "--server", "http://h/configuration-feeder?x=1", "--app-id", "a"}), 2);
    // Every usage error is 2, whatever the parser calls it.
    for (const std::vector<std::string>& usage :
         std::vector<std::vector<std::string>>{{"fetch"},
                                               {"unknown"},
                                               {"fetch", "--app-id", ""},
                                               {"fetch", "--app-id", "a", "--wait", "0"},
                                               {"fetch", "--app-id", "a", "--no-such-flag"}}) {
        // All the argument lists fail on the same line, so the trace tells which one it was.
        SCOPED_TRACE(::testing::PrintToString(usage));
        EXPECT_EQ(Run(usage), 2) << m_err.str();
    }
    // Called without Run, so serve gets no --data-dir. The streams keep the previous run's text,
    // which does no harm as only the exit code is read.
    EXPECT_EQ(
        MirelTools::RunMirelConfig({"serve", "--dir", (m_service.Dir() / "missing").string()}, m_out, m_err),
        2);

    ASSERT_EQ(Run({"fetch", "--help"}), 0);
    EXPECT_TRUE(
        Printed("Exit codes of fetch: 0 the configuration came from the service (or the service named the"));
}

TEST(LocalConfigServiceTest, AServerRefusesAPortAnotherOneUses) {
    InProcessConfigService files;
    MirelTools::LocalConfigService service(files.Dir(), [](const std::string&) {});
    MirelTools::LocalConfigServer first(service);
    // Port 0 lets the system pick a free port, and Start returns the one it got. A result of 0
    // means that it could not listen, as the second server shows below.
    const int port = first.Start(0);
    ASSERT_NE(port, 0);
    MirelTools::LocalConfigServer second(service);
    EXPECT_EQ(second.Start(port), 0);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(MirelTools::RunMirelConfig(
                  {"serve", "--dir", files.Dir().string(), "--port", std::to_string(port)}, out, err),
              1);
    EXPECT_NE(err.str().find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos);
    // Stopping the first server frees the port, and the second can then start on it although its
    // earlier Start failed.
    first.Stop();
    EXPECT_EQ(second.Start(port), port) << "a freed port is taken at once";
}

TEST(LocalConfigServiceTest, AnswersTheThreeRequestsFromTheFolder) {
    InProcessConfigService files;
    std::vector<std::string> lines;
    // The fixture only lends its folder here. This second service has a log of its own, and ask
    // calls it directly, past the transport and the fault hook.
    MirelTools::LocalConfigService service(files.Dir(),
                                           [&](const std::string& line) { lines.push_back(line); });
    files.WriteConfig(R"({"variant":"own"})", "app-2.json");
    using Query = std::multimap<std::string, std::string>;
    auto ask = [&](std::string method, std::string path, Query query, std::string body = {}) {
        return service.Handle({std::move(method), std::move(path), std::move(query), std::move(body)});
    };

    // Both requests name the same app, yet each gets a new id. The differing paths show that what
    // stands before /configuration-feeder does not matter.
    const auto first = ask("POST", "/any/configuration-feeder/clientId", {}, "appId%3dapp-1");
    const auto second = ask("POST", "/configuration-feeder/clientId", {}, "appId%3dapp-1");
    EXPECT_EQ(first.status, 200);
    EXPECT_NE(first.text, second.text);

    const Query version{{"coordinate.appId", "app-1"}, {"coordinate.dataVersion", "0.0.0"}};
    EXPECT_EQ(ask("GET", "/configuration-feeder/config", version).text,
              MirelTools::LocalConfigService::VersionOf(testing::kServedConfig));
    // The path is the same as for the version; the client id in the query is what turns the answer
    // into the configuration itself.
    const Query config{{"coordinate.appId", "app-1"}, {"coordinate.clientId", first.text}};
    EXPECT_EQ(ask("GET", "/configuration-feeder/config", config).text, testing::kServedConfig);
    // An app id with a file of its own gets that file; one that could name a path never does.
    EXPECT_EQ(ask("GET", "/configuration-feeder/config",
                  {{"coordinate.appId", "app-2"}, {"coordinate.clientId", "c"}})
                  .text,
              R"({"variant":"own"})");
    EXPECT_EQ(service.FileFor("../app-2"), files.Dir() / "GameConfig.json");
    EXPECT_EQ(service.FileFor("app-2/../../etc/passwd"), files.Dir() / "GameConfig.json");

    // A changed file has a new version.
    const std::string before = ask("GET", "/configuration-feeder/config", version).text;
    // The same service object sees the edit, so the file is read again for a request and not kept
    // from the start.
    files.WriteConfig(R"({"variant":"edited"})");
    EXPECT_NE(ask("GET", "/configuration-feeder/config", version).text, before);

    EXPECT_EQ(ask("GET", "/elsewhere", {}).status, 404);
    EXPECT_EQ(ask("POST", "/configuration-feeder/clientId", {}, "nothing").status, 400);
    EXPECT_EQ(ask("GET", "/configuration-feeder/config", {}).status, 400);
    std::filesystem::remove(files.Dir() / "GameConfig.json");
    EXPECT_EQ(ask("GET", "/configuration-feeder/config", version).status, 404);

    // One line per request, control characters escaped.
    ask("POST", "/configuration-feeder/clientId", {}, "appId%3d\n");
    // There are twelve calls of ask above, refused ones included; the FileFor calls add no line.
    // The last body holds a real line break, which the loop below looks for.
    EXPECT_EQ(lines.size(), 12u);
    EXPECT_NE(lines.front().find("POST /any/configuration-feeder/clientId body=appId%3dapp-1 -> 200 local-"),
              std::string::npos)
        << lines.front();
    for (const auto& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
