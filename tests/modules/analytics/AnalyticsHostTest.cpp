// The analytics module run from a host's loop: what the HTTP sender holds when the host shuts down
// reaches the host's store, not the in-memory store that answers once the host is gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/HostLoop.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/AmplitudeOutbox.h"
#include "modules/analytics/AnalyticsHost.h"
#include "modules/analytics/DesktopServiceClients.h"
#include "modules/analytics/ServiceClients.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/UserConsentModule.h"
#include "tests/support/FakeWebTransport.h"

namespace MirelModules::Analytics {
namespace {

namespace fs = std::filesystem;

// Every stored outbox segment of a store, one text.
std::string StoredOutbox(engine::IPreferencesStore& store) {
    std::string lines;
    for (const auto& entry : store.Entries()) {
        if (entry.key.starts_with(AmplitudeOutbox::PREFS_KEY) && entry.key != AmplitudeOutbox::PREFS_KEY)
            lines += std::get<std::string>(entry.value);
    }
    return lines;
}

class AnalyticsHostShutdown : public ::testing::Test {
protected:
    AnalyticsHostShutdown()
        : m_dir(fs::temp_directory_path() / ("analytics_host_test_" + std::to_string(::getpid()))),
          m_unavailable([](const engine::FakeWebCall&) { return engine::FakeWebAnswer::Text("{}", 503); }),
          m_transport(m_unavailable) {
        fs::remove_all(m_dir);
        SetAnalyticsServer("http://127.0.0.1:8125");
    }
    ~AnalyticsHostShutdown() override {
        StopSendingAnalytics();
        SetAnalyticsServer(std::nullopt);
        SetDataDirectory({});
        TrackerRegistry::ForgetInstances();
        UserConsent::UserConsentModule::Reset();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
    engine::LogCapture m_log;
    engine::FakeWebTransport m_unavailable;
    engine::ScopedWebTransport m_transport;
};

TEST_F(AnalyticsHostShutdown, AnEventOfTheLastFrameReachesTheHostsStoreAndTheSenderStops) {
    engine::HostOptions options;
    options.resourceRoot = SIEGE_RESOURCE_DIR;
    options.dataDirectory = m_dir.string();
    AnalyticsHost::Initialize(options);
    ServiceClients::Amplitude().Init("key");
    ASSERT_NE(DesktopAmplitudeSender(), nullptr);
    AnalyticsHost::Step();

    // A host object that reports while the app quits: in the update of the shutdown's last frame,
    // after the web requests' poll has stepped the sender.
    bool reported = false;
    engine::HostLoop::Current()->Loop().AddHook(engine::FrameLoop::Phase::Update, [&] {
        if (std::exchange(reported, true)) return;
        ServiceClients::Amplitude().LogEvent("LAST_WORDS", nullptr, "insert-last");
    });
    AnalyticsHost::Shutdown(0.5);
    ASSERT_TRUE(reported);

    EXPECT_EQ(DesktopAmplitudeSender(), nullptr) << "the sender outlives the host's loop";
    EXPECT_EQ(StoredOutbox(engine::Preferences()), "") << "written to the store that answers without a host";
    const auto file = engine::MakeSqlitePreferencesStore((m_dir / "preferences.sqlite").string());
    EXPECT_NE(StoredOutbox(*file).find("insert-last"), std::string::npos);
}

}  // namespace
}  // namespace MirelModules::Analytics
