/*
 * Checks reading of the analytics settings from JSON, the tracker instances they refer to, and the
 * validation of the values. FromJson starts from defaults, overlays the fields in the text and
 * turns tracker names into shared instances from TrackerRegistry; Load does the same for the
 * Analytics/Settings resource, giving null when it is missing or unreadable. SettingsTest
 * registers two trackers and points Resources at the resource directory, while the
 * SettingsValidation tests build settings directly in memory. IsValid fills a list of errors, and
 * CheckAdjustSignatureFile adds to it.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/framework/AScriptableTrackerOf.h"
#include "modules/analytics/framework/AnalyticsModuleSettings.h"
#include "modules/analytics/framework/TrackerRegistry.h"

namespace MirelModules::Analytics {
namespace {

class OrderedTracker final : public NoUserDataScriptableTracker {
public:
    explicit OrderedTracker(std::int32_t order) : m_order(order) {}
    std::int32_t ExecutionOrder() const override { return m_order; }

private:
    std::int32_t m_order;
};

// Registers two test trackers for the test's lifetime and forgets them afterwards.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
        // What is registered is a factory, so the registry can build a new instance after
        // ForgetInstances.
        TrackerRegistry::Register("TestTrackerA", [] { return std::make_shared<OrderedTracker>(1); });
        TrackerRegistry::Register("TestTrackerB", [] { return std::make_shared<OrderedTracker>(2); });
    }
    void TearDown() override {
        TrackerRegistry::Unregister("TestTrackerA");
        TrackerRegistry::Unregister("TestTrackerB");
    }
};

TEST_F(SettingsTest, ANewSettingsObjectHasTheAuthoredDefaults) {
    const auto settings = AnalyticsModuleSettings::FromJson("{}");
    EXPECT_EQ(settings->maxSessionPauseTime, 300.0f);
    EXPECT_EQ(settings->amplitudeApiKey, "");
    EXPECT_FALSE(settings->enableAmplitudeLogs);
    EXPECT_FALSE(settings->trackCarrier);
    EXPECT_TRUE(settings->trackAdvertisingId && settings->trackCity && settings->trackIPAddress &&
                settings->trackIDFV && settings->trackIDFA && settings->trackCountry);
    EXPECT_TRUE(settings->enableFacebook);
    EXPECT_EQ(settings->facebookAppId, "");
    EXPECT_FALSE(settings->enableFirebaseAndroid);
    EXPECT_FALSE(settings->enableFirebaseIOS);
    EXPECT_TRUE(settings->enableAdjust);
    EXPECT_FALSE(settings->adjustIosAppToken.has_value());
    EXPECT_FALSE(settings->adjustAndroidAppToken.has_value());
    EXPECT_EQ(settings->adjustEnvironment, EAdjustEnvironment::Sandbox);
    EXPECT_EQ(settings->adjustLogLevel, EAdjustLogLevel::Verbose);
    EXPECT_FALSE(settings->adjustSigSdkFile.has_value());
    EXPECT_EQ(settings->maxWaitForInstallParameters, 60.0f);
    EXPECT_EQ(settings->simulateDelayForInstallParameters, 0.0f);
    EXPECT_TRUE(settings->trackers.empty());
    EXPECT_FALSE(settings->desktopAttribution.has_value());
}

TEST_F(SettingsTest, ReadsEveryFieldAndTheAndroidDerivedProperties) {
    // The environment is given by name and the log level by number, 4 for Warn; whole numbers such
    // as 5 are accepted for float fields.
    const auto settings = AnalyticsModuleSettings::FromJson(R"({
        "maxSessionPauseTime": 12.5, "amplitudeApiKey": "amp", "enableFirebaseAndroid": true,
        "enableFirebaseIOS": false, "adjustIosAppToken": "ios", "adjustAndroidAppToken": "android",
        "adjustEnvironment": "Production", "adjustLogLevel": 4, "adjustSigSdkFile": "sig.a",
        "maxWaitForInstallParameters": 5, "simulateDelayForInstallParameters": 1.5,
        "desktopAttribution": {"network": "Organic"}, "trackers": ["TestTrackerB", "TestTrackerA"]})");
    EXPECT_EQ(settings->maxSessionPauseTime, 12.5f);
    EXPECT_EQ(settings->amplitudeApiKey, "amp");
    // True because of the Android flag, although the iOS flag is false; likewise AdjustAppToken
    // picks the Android token from the two that are set.
    EXPECT_TRUE(settings->IsFirebaseEnabled());
    EXPECT_EQ(settings->AdjustAppToken(), std::optional<std::string>("android"));
    EXPECT_EQ(settings->adjustEnvironment, EAdjustEnvironment::Production);
    EXPECT_EQ(settings->adjustLogLevel, EAdjustLogLevel::Warn);
    EXPECT_EQ(settings->adjustSigSdkFile, std::optional<std::string>("sig.a"));
    EXPECT_EQ(settings->maxWaitForInstallParameters, 5.0f);
    EXPECT_EQ(settings->simulateDelayForInstallParameters, 1.5f);
    // The object is kept as compact JSON text, not as separate fields, so the space after the
    // colon is gone.
    EXPECT_EQ(settings->desktopAttribution, std::optional<std::string>(R"({"network":"Organic"})"));
    ASSERT_EQ(settings->trackers.size(), 2u);
    // The list keeps the order of the text: TestTrackerB, with execution order 2, stays ahead of
    // TestTrackerA, with 1.
    EXPECT_EQ(settings->trackers[0]->Name(), "TestTrackerB");
    EXPECT_EQ(settings->trackers[1]->Name(), "TestTrackerA");
}

TEST_F(SettingsTest, TrackerAssetsAreCreatedOnceAndSharedByEveryReference) {
    const auto first = AnalyticsModuleSettings::FromJson(R"({"trackers": ["TestTrackerA", "TestTrackerA"]})");
    const auto second = AnalyticsModuleSettings::FromJson(R"({"trackers": ["TestTrackerA"]})");
    EXPECT_EQ(first->trackers[0], first->trackers[1]);
    EXPECT_EQ(first->trackers[0], second->trackers[0]);
    EXPECT_EQ(first->trackers[0], TrackerRegistry::Get("TestTrackerA"));

    // Forgetting drops the registry's own references. The settings still share ownership of the
    // old tracker, so it stays alive and a new one cannot happen to get the same address.
    TrackerRegistry::ForgetInstances();
    EXPECT_NE(TrackerRegistry::Get("TestTrackerA"), first->trackers[0]);
}

TEST_F(SettingsTest, UnknownTrackerAssetsAreLeftOutWithAnError) {
    engine::LogCapture log;
    const auto settings =
        AnalyticsModuleSettings::FromJson(R"({"trackers": ["TestTrackerA", "Missing", null]})");
    ASSERT_EQ(settings->trackers.size(), 1u);
    EXPECT_EQ(settings->trackers[0]->Name(), "TestTrackerA");
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, std::string(AnalyticsDebug::PREFIX) +
                                                     "Analytics/Settings: no tracker asset \"Missing\" is "
                                                     "registered; it is left out."));
    // One error each for "Missing" and null; neither leaves an entry in the list, and the settings
    // as a whole still load.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(SettingsTest, LoadGivesNoneWithoutTheResourceAndLogsAnUnreadableOneWithoutItsSecrets) {
    {
        engine::Resources::ScopedOverride hidden("Analytics/Settings", std::nullopt);
        EXPECT_EQ(AnalyticsModuleSettings::Load(), nullptr);
    }
    // In turn: an unknown enum name, a text for a bool, a text for a list, a root that is not an
    // object, and a text cut off after a comma.
    const char* unreadable[] = {
        R"({"amplitudeApiKey": "secret-key", "adjustEnvironment": "Staging"})",
        R"({"amplitudeApiKey": "secret-key", "enableAdjust": "yes"})",
        R"({"amplitudeApiKey": "secret-key", "trackers": "all"})",
        R"([1, 2])",
        R"({"amplitudeApiKey": "secret-key",)",
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        engine::Resources::ScopedOverride broken("Analytics/Settings", text);
        engine::LogCapture log;
        EXPECT_EQ(AnalyticsModuleSettings::Load(), nullptr);
        EXPECT_TRUE(log.HasFragment("Analytics/Settings could not be read: "));
        // The message may say why reading failed but must not quote the text, since that would put
        // keys into the log.
        EXPECT_FALSE(log.HasFragment("secret-key"));
    }
}

// An attribution nested 100,000 deep once overflowed the stack when it was printed back.
TEST_F(SettingsTest, SettingsNestedTooDeeplyAreRefusedWithAClearError) {
    const std::string deep =
        R"({"desktopAttribution": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    engine::Resources::ScopedOverride broken("Analytics/Settings", deep);
    engine::LogCapture log;
    EXPECT_EQ(AnalyticsModuleSettings::Load(), nullptr);
    EXPECT_TRUE(log.HasFragment(
        "Analytics/Settings could not be read: the text nests arrays and objects deeper than 100 levels"));
}

TEST_F(SettingsTest, TheShippedSettingsLoadAndNameTheSessionTrackerFirst) {
    const auto text = engine::Resources::LoadText("Analytics/Settings");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(AnalyticsModuleSettings::Load(), nullptr);
    // This searches the raw text, so it depends on the exact spacing after the colon as well as on
    // the tracker standing first.
    EXPECT_NE(text->find("\"trackers\": [\"AnalyticsModuleTracker\""), std::string::npos);
}

TEST(SettingsValidation, ListsTheAuthoringErrors) {
    struct Case {
        const char* name;
        std::string amplitudeKey;
        bool enableFacebook;
        std::string facebookAppId;
        bool enableAdjust;
        std::optional<std::string> androidToken;
        std::vector<std::string> errors;
    };
    // Blank texts count as missing, so a space or a tab is rejected like no text. Facebook and
    // Adjust are checked only when enabled: with both off, the empty id and the absent token give
    // no error.
    const Case cases[] = {
        {"all set", "key", true, "fb", true, "token", {}},
        {"blank texts",
         " \t",
         true,
         "  ",
         true,
         " ",
         {"Invalid Amplitude key.", "Invalid Facebook App Id.", "Adjust app token cannot be empty"}},
        {"no token at all", "key", true, "fb", true, std::nullopt, {"Adjust app token cannot be empty"}},
        {"services switched off", "key", false, "", false, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsModuleSettings settings;
        settings.amplitudeApiKey = c.amplitudeKey;
        settings.enableFacebook = c.enableFacebook;
        settings.facebookAppId = c.facebookAppId;
        settings.enableAdjust = c.enableAdjust;
        settings.adjustAndroidAppToken = c.androidToken;
        // Set in each case, yet "no token at all" still reports an error, which shows that the iOS
        // token does not stand in for the Android one.
        settings.adjustIosAppToken = "ios token is not read";
        // The old entry must be gone afterwards: IsValid replaces the contents of the caller's
        // list instead of adding to them.
        std::vector<std::string> errors{"left over"};
        EXPECT_EQ(settings.IsValid(errors), c.errors.empty());
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(settings.Errors(), c.errors);
    }
}

TEST(SettingsValidation, SignatureFileCheckAddsToTheLastValidation) {
    AnalyticsModuleSettings settings;
    settings.amplitudeApiKey = "key";
    settings.enableFacebook = false;
    settings.enableAdjust = false;
    std::vector<std::string> errors;
    ASSERT_TRUE(settings.IsValid(errors));
    // Called after IsValid because it adds to the errors kept from that run. It reports the
    // missing file even though enableAdjust is false here.
    settings.CheckAdjustSignatureFile();
    EXPECT_EQ(settings.Errors(), std::vector<std::string>{"Missing Adjust Signature SDK File"});
    settings.adjustSigSdkFile = "sig.a";
    ASSERT_TRUE(settings.IsValid(errors));
    settings.CheckAdjustSignatureFile();
    EXPECT_TRUE(settings.Errors().empty());
}

}  // namespace
}  // namespace MirelModules::Analytics
