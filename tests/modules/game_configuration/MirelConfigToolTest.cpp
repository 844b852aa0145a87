#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "modules/analytics/framework/TrackerRegistry.h"
#include "tests/modules/game_configuration/ConfigServiceFake.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"
#include "tools/mirel_config/MirelConfigTool.h"

namespace MirelModules::GameConfiguration {
namespace {

namespace fs = std::filesystem;

class MirelConfigToolTest : public testing::ConfigTest {
protected:
    MirelConfigToolTest() {
        m_dir = fs::temp_directory_path() / ("mirel-config-test-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        Analytics::TrackerRegistry::ForgetInstances();
    }
    ~MirelConfigToolTest() override {
        fs::remove_all(m_dir);
        Analytics::TrackerRegistry::ForgetInstances();
    }

    int Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(m_dir.string());
        m_out.str("");
        m_err.str("");
        return MirelTools::RunMirelConfig(args, m_out, m_err);
    }

    fs::path m_dir;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(MirelConfigToolTest, FetchThenCachedThenClear) {
    testing::ConfigServiceFake service;
    ASSERT_EQ(Run({"fetch", "--server", service.Base(), "--app-id", "app-1"}), 0) << m_err.str();
    EXPECT_NE(m_out.str().find("source: service"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("variant: served"), std::string::npos);

    // The store in the data dir now serves a second run from the cache.
    ASSERT_EQ(Run({"fetch", "--server", service.Base(), "--app-id", "app-1"}), 0);
    EXPECT_NE(m_out.str().find("source: cache"), std::string::npos) << m_out.str();

    ASSERT_EQ(Run({"cached"}), 0);
    EXPECT_NE(m_out.str().find("client id: client-1"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("data version: 1.0.0"), std::string::npos);
    EXPECT_NE(m_out.str().find("variant served"), std::string::npos);

    ASSERT_EQ(Run({"clear", "--config"}), 0);
    ASSERT_EQ(Run({"cached"}), 0);
    EXPECT_NE(m_out.str().find("configuration: (none)"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("client id: client-1"), std::string::npos);

    ASSERT_EQ(Run({"clear"}), 0);
    ASSERT_EQ(Run({"cached"}), 0);
    EXPECT_NE(m_out.str().find("client id: (none)"), std::string::npos) << m_out.str();
}

TEST_F(MirelConfigToolTest, ClearingAStoreThatCannotBeWrittenFails) {
    fs::create_directories(m_dir / "preferences.sqlite");  // a folder where the store should be
    EXPECT_EQ(Run({"clear"}), 1);
    EXPECT_EQ(m_out.str().find("cleared"), std::string::npos) << m_out.str();
    EXPECT_NE(m_err.str().find("the preferences store could not be written"), std::string::npos);
}

TEST_F(MirelConfigToolTest, UnreachableServiceGivesTheDefaultAndBadArgumentsAreRefused) {
    ASSERT_EQ(Run({"fetch", "--server", "http://127.0.0.1:1/configuration-feeder", "--app-id", "a",
                   "--production"}),
              0)
        << m_err.str();
    EXPECT_NE(m_out.str().find("source: default"), std::string::npos) << m_out.str();

    EXPECT_EQ(Run({"fetch", "--server", "file:///etc/configuration-feeder", "--app-id", "a"}), 2);
    EXPECT_EQ(Run({"fetch", "--server", "http://h/configuration-feeder?x=1", "--app-id", "a"}), 2);
    EXPECT_NE(Run({"fetch"}), 0);
    EXPECT_NE(Run({"unknown"}), 0);
}

}  // namespace
}  // namespace MirelModules::GameConfiguration
