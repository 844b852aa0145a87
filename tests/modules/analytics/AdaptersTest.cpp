/*
 * Checks how each analytics adapter turns settings, events and revenue into calls on its service
 * client. Fake clients record what they receive, so a test configures the settings, initializes an
 * adapter, tracks something and compares the record. Work that finishes later, such as the
 * Firebase dependency check or an Adjust attribution, moves only when RunFor advances the
 * environment's clock. Firebase keeps state at class level and the main-thread queue is shared, so
 * the fixture clears both between tests. The JSON list format used for stored progression events
 * is checked at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AnalyticsTestSupport.h"
#include "FakeServiceClients.h"
#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "modules/analytics/AnalyticsModuleTracker.h"
#include "modules/analytics/internal/AdjustAdapter.h"
#include "modules/analytics/internal/AmplitudeAdapter.h"
#include "modules/analytics/internal/FacebookAdapter.h"
#include "modules/analytics/internal/FirebaseAdapter.h"
#include "modules/analytics/internal/JsonListUtility.h"

namespace MirelModules::Analytics {
namespace {

using testing::AnalyticsEnvironment;
using testing::InstalledFakeClients;

// The std::string is spelled out because a bare const char* converts to bool under the language's
// standard conversions, and ParameterValue also takes bools.
ParameterValue Text(const char* text) { return ParameterValue(std::string(text)); }

class AdaptersTest : public ::testing::Test {
protected:
    // The dependency result belongs to the class, not to one adapter, so a result left by an
    // earlier test would decide whether events are held in the next one. It is cleared both before
    // and after each test.
    void SetUp() override { FirebaseAdapter::ResetClassState(); }
    void TearDown() override {
        FirebaseAdapter::ResetClassState();
        // Runs while m_env and m_clients are still alive, so callbacks left in the queue are
        // dropped before the objects they might use are gone.
        engine::async::DiscardMainThreadWork();
    }
    // Each call gives a fresh object with default values, so switches changed in one test do not
    // reach another.
    std::shared_ptr<AnalyticsModuleSettings> Settings() {
        return std::make_shared<AnalyticsModuleSettings>();
    }

    AnalyticsEnvironment m_env;
    InstalledFakeClients m_clients;
};

TEST_F(AdaptersTest, AmplitudeIsSetUpFromTheSettingsAndEveryEventCarriesAllUserProperties) {
    auto settings = Settings();
    settings->amplitudeApiKey = "amp-key";
    settings->trackCarrier = false;
    settings->trackCity = false;
    AmplitudeAdapter amplitude;
    amplitude.Initialize(*settings, std::string("player-7"));
    EXPECT_EQ(m_clients.amplitude.calls,
              (std::vector<std::string>{"SetLogging off", "Init amp-key", "SetUserId player-7",
                                        "SetTrackingOptions"}));
    // The settings say what to track while the client is told what to disable, so each flag is
    // inverted: trackCity = false becomes disableCity = true. Switches left at their defaults come
    // out as false.
    EXPECT_EQ(m_clients.amplitude.options, (std::map<std::string, bool>{{"disableCity", true},
                                                                        {"disableIPAddress", false},
                                                                        {"disableIDFV", false},
                                                                        {"disableIDFA", false},
                                                                        {"disableCountry", false},
                                                                        {"disableCarrier", true},
                                                                        {"disableADID", false}}));

    // Drops the setup calls so that the next comparison covers one event alone.
    m_clients.amplitude.calls.clear();
    amplitude.TrackEvent("E", nullptr, ParameterMap{{"session", 2}});
    // The order matters: clearing first removes properties left by an earlier event, and setting
    // them before the log call lets this event carry the new ones.
    EXPECT_EQ(m_clients.amplitude.calls,
              (std::vector<std::string>{"ClearUserProperties", "SetUserProperties", "LogEvent E"}));
    EXPECT_EQ(m_clients.amplitude.userProperties, (ParameterMap{{"session", 2}}));

    engine::LogCapture log;
    amplitude.TrackRevenue("gems", 3, 1.99f);
    // 1.99f is not exactly 1.99 as a double, so the expected text is built from the same widened
    // float. std::to_string keeps six decimals and gives 1.990000, while the log message shows the
    // short form.
    EXPECT_EQ(m_clients.amplitude.calls.back(),
              "LogRevenue gems 3 " + std::to_string(static_cast<double>(1.99f)));
    EXPECT_TRUE(log.Has(std::string(AnalyticsDebug::PREFIX) +
                        "TrackRevenue [gems]:\nQuantity: 3\nPrice in USD: 1.99"));
}

// An empty id and an absent one must behave alike. Both calls add to the same record, so the loop
// covers the two setups together.
TEST_F(AdaptersTest, AmplitudeGetsNoUserIdWhenNoneIsGiven) {
    AmplitudeAdapter amplitude;
    amplitude.Initialize(*Settings(), std::string());
    amplitude.Initialize(*Settings(), std::nullopt);
    for (const auto& call : m_clients.amplitude.calls) EXPECT_EQ(call.find("SetUserId"), std::string::npos);
}

TEST_F(AdaptersTest, FirebaseParametersUseUnderscoresAndNumbersWhereTheTextIsANumber) {
    const ParameterMap data{{"two words", 4},
                            {"ratio", 0.5f},
                            {"numeric text", std::string("12.5")},
                            {"name", std::string("castle")},
                            {"flag", true},
                            {"nothing", ParameterValue{}}};
    const auto parameters = FirebaseAdapter::ConvertParameters(data);
    // The expected list is in key order, not in the order the data was written. The text 12.5
    // becomes a number, the int 4 becomes 4.0, true becomes the text True, and an empty value gets
    // a marker text instead of being dropped. Since 0.5f is exact in binary, it can be compared
    // with 0.5 directly.
    const std::vector<FirebaseParameter> expected = {
        {"flag", std::string("True")},
        {"name", std::string("castle")},
        {"nothing", std::string("__ANALYTICS_MODULE_NULL_VALUE")},
        {"numeric_text", 12.5},
        {"ratio", 0.5},
        {"two_words", 4.0},
    };
    EXPECT_EQ(parameters, expected);
}

TEST_F(AdaptersTest, FirebaseHoldsEventsUntilTheDependencyCheckThenSendsThemInOrder) {
    auto settings = Settings();
    // Firebase is off by default, so tests that expect events to be held or sent have to switch it
    // on first.
    settings->enableFirebaseAndroid = true;
    FirebaseAdapter firebase;
    firebase.Initialize(*settings);
    const ParameterMap data{{"level", 1}};
    firebase.TrackEvent("FIRST", &data);
    firebase.TrackEvent("SECOND", nullptr);
    // The check has no result yet, so the client must have received nothing.
    EXPECT_TRUE(m_clients.firebase.events.empty());

    m_clients.firebase.check.SetResult({true, "Available"});
    // Setting the result does not send the held events by itself within this test's expectations;
    // the clock is run so that the waiting continuation gets its turn.
    engine::async::RunFor(m_env.Clock(), 0.1);
    EXPECT_EQ(m_clients.firebase.Names(), (std::vector<std::string>{"FIRST", "SECOND"}));
    EXPECT_EQ(m_clients.firebase.events[0].second, (std::vector<FirebaseParameter>{{"level", 1.0}}));
    EXPECT_TRUE(m_clients.firebase.events[1].second.empty());

    // Once the check has succeeded, an event goes straight to the client, so no clock run is
    // needed before looking.
    firebase.TrackEvent("THIRD", nullptr);
    EXPECT_EQ(m_clients.firebase.Names().back(), "THIRD");
    // The result has three states: empty while unknown, then true or false. It is asked of the
    // class, without an adapter.
    EXPECT_EQ(FirebaseAdapter::HasDependenciesOk(), std::optional<bool>(true));
}

TEST_F(AdaptersTest, FirebaseDropsEverythingWhenTheDependenciesAreUnavailable) {
    auto settings = Settings();
    settings->enableFirebaseAndroid = true;
    FirebaseAdapter firebase;
    firebase.Initialize(*settings);
    // One event is tracked before the failure and one after it, so both the held queue and the
    // direct path are seen to drop.
    firebase.TrackEvent("HELD", nullptr);
    engine::LogCapture log;
    m_clients.firebase.check.SetResult({false, "UnavailableMissing"});
    engine::async::RunFor(m_env.Clock(), 0.1);
    firebase.TrackEvent("LATER", nullptr);
    EXPECT_TRUE(m_clients.firebase.events.empty());
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
    // Two events are lost but one error is logged, because the failure is reported for the check
    // and not for each event.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(AdaptersTest, FirebaseSwitchedOffWarnsForEveryEvent) {
    FirebaseAdapter firebase;
    engine::LogCapture log;
    // Default settings leave Firebase off. Initialization then only logs that it was skipped, and
    // a tracked event ends in a warning that names it.
    firebase.Initialize(*Settings());
    firebase.TrackEvent("E", nullptr);
    EXPECT_TRUE(log.Has(std::string(AnalyticsDebug::PREFIX) + "Skipping Firebase Initialization"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        std::string(AnalyticsDebug::PREFIX) +
                            "Trying to log events to Firebase, but Firebase is disabled! :: Event: E"));
    EXPECT_TRUE(m_clients.firebase.events.empty());
}

// Adds a tracker with a running session, which AdjustAdapter needs besides the settings. The base
// fixture is constructed first, so the environment and the fake clients exist before the tracker
// is created and its session starts.
class AdjustTest : public AdaptersTest {
protected:
    AdjustTest() {
        // Both platform tokens are set to different texts, so the configuration shows which one
        // was picked.
        m_settings->adjustAndroidAppToken = "android-token";
        m_settings->adjustIosAppToken = "ios-token";
        m_tracker.StartSession();
    }
    std::shared_ptr<AnalyticsModuleSettings> m_settings = Settings();
    AnalyticsModuleTracker m_tracker;
};

TEST_F(AdjustTest, StartsTheClientWithTheAndroidConfiguration) {
    AdjustAdapter adjust(m_settings, m_tracker);
    adjust.Initialize([](const AdjustAttribution&) {});
    // Stops the test when the client was not started, since the next line dereferences the
    // optional.
    ASSERT_TRUE(m_clients.adjust.config.has_value());
    const AdjustConfig& config = *m_clients.adjust.config;
    EXPECT_EQ(config.appToken, std::optional<std::string>("android-token"));
    EXPECT_EQ(config.environment, EAdjustEnvironment::Sandbox);
    EXPECT_TRUE(config.allowSuppressLogLevel);
    EXPECT_EQ(config.logLevel, EAdjustLogLevel::Verbose);
    EXPECT_TRUE(config.sendInBackground && config.eventBuffering && config.needsCost);
    EXPECT_EQ(config.urlStrategy, "india");
    EXPECT_EQ(config.receiverName, "Adjust");
    EXPECT_TRUE(static_cast<bool>(config.attributionChangedDelegate));
}

TEST_F(AdjustTest, SwitchedOffSendsNothingAndStartsNothing) {
    // Adjust is on by default. The adapter shares this settings object, and the switch is turned
    // off before the adapter is created.
    m_settings->enableAdjust = false;
    AdjustAdapter adjust(m_settings, m_tracker);
    adjust.Initialize([](const AdjustAttribution&) {});
    ParameterMap parameters{{"a", 1}};
    adjust.TrackEvent("E", &parameters);
    EXPECT_FALSE(m_clients.adjust.config.has_value());
    EXPECT_TRUE(m_clients.adjust.events.empty());
}

TEST_F(AdjustTest, RevenueKeysBecomeTheEventsRevenueAndNoneIsSentAsNull) {
    AdjustAdapter adjust(m_settings, m_tracker);
    struct Case {
        const char* name;
        ParameterValue price;
    };
    // The price may arrive as a number or as text, and both must yield the same revenue. The text
    // 0.99 parses to the same double as the literal, so an exact comparison holds.
    for (const Case& c : {Case{"double", 0.99}, Case{"queued text", Text("0.99")}}) {
        SCOPED_TRACE(c.name);
        m_clients.adjust.events.clear();
        // Built anew for each case because TrackEvent takes the revenue keys out of the map it is
        // given.
        ParameterMap parameters{
            {"price", c.price},     {"currency", Text("EUR")},     {"transactionId", Text("tx-1")},
            {"item", Text("gems")}, {"missing", ParameterValue{}}, {"count", 2}};
        adjust.TrackEvent("purchase", &parameters);
        ASSERT_EQ(m_clients.adjust.events.size(), 1u);
        const AdjustEvent& event = m_clients.adjust.events[0];
        EXPECT_EQ(event.eventToken, "purchase");
        EXPECT_EQ(event.revenue, std::optional<double>(0.99));
        EXPECT_EQ(event.currency, std::optional<std::string>("EUR"));
        EXPECT_EQ(event.transactionId, std::optional<std::string>("tx-1"));
        // What remains after the revenue keys are taken out is passed on as text in key order: the
        // number 2 becomes "2" and an empty value becomes "null".
        EXPECT_EQ(event.callbackParameters, (std::vector<std::pair<std::string, std::string>>{
                                                {"count", "2"}, {"item", "gems"}, {"missing", "null"}}));
        // The caller's own map is changed through the pointer, so a caller that needs these keys
        // later must keep a copy.
        EXPECT_FALSE(parameters.contains("price") || parameters.contains("currency") ||
                     parameters.contains("transactionId"));
    }
}

TEST_F(AdjustTest, APriceThatIsNoNumberSendsTheEventWithoutRevenue) {
    AdjustAdapter adjust(m_settings, m_tracker);
    ParameterMap parameters{{"price", Text("free")}, {"currency", Text("EUR")}};
    engine::LogCapture log;
    adjust.TrackEvent("purchase", &parameters);
    ASSERT_EQ(m_clients.adjust.events.size(), 1u);
    EXPECT_FALSE(m_clients.adjust.events[0].revenue.has_value());
    // The currency is consumed along with the unusable price, so neither of them turns up among
    // the callback parameters.
    EXPECT_TRUE(m_clients.adjust.events[0].callbackParameters.empty());
    EXPECT_TRUE(log.HasFragment("is not a number"));
}

TEST_F(AdjustTest, ProgressionEventsAreSentOnceAndOnlyWithinThreeDaysOfInstall) {
    {
        // The inner block ends this adapter's life before the next one is created, so the second
        // can know about sent events only through the store.
        AdjustAdapter adjust(m_settings, m_tracker);
        adjust.TrackEvent("D3PROGRESSION_TOP_5", nullptr);
        adjust.TrackEvent("D3PROGRESSION_TOP_5", nullptr);
        // Names are matched with regard to case, so the lower-case spelling misses the once-only
        // rule and both calls go out.
        adjust.TrackEvent("d3progression_top_20", nullptr);  // not a progression name: always sent
        adjust.TrackEvent("d3progression_top_20", nullptr);
    }
    EXPECT_EQ(m_env.Store().GetString("PROGRESSION_EVENTS_TRACKED_KEY"),
              R"({"list":["D3PROGRESSION_TOP_5"]})");
    AdjustAdapter restarted(m_settings, m_tracker);  // the list survives a restart
    restarted.TrackEvent("D3PROGRESSION_TOP_5", nullptr);
    // Day 4 is past the limit and day 3 is still inside it. The event refused on day 4 must not be
    // recorded as tracked either, which the final list confirms by leaving it out.
    m_tracker.UserData().daysAfterInstall = 4;
    restarted.TrackEvent("D3PROGRESSION_TOP_20", nullptr);
    m_tracker.UserData().daysAfterInstall = 3;
    restarted.TrackEvent("D3PROGRESSION_TOP_50", nullptr);

    std::vector<std::string> sent;
    for (const auto& event : m_clients.adjust.events) sent.push_back(event.eventToken);
    // TOP_5 appears once despite three calls over two adapters, and TOP_20 in capitals is missing
    // because it came too late.
    EXPECT_EQ(sent, (std::vector<std::string>{"D3PROGRESSION_TOP_5", "d3progression_top_20",
                                              "d3progression_top_20", "D3PROGRESSION_TOP_50"}));
    EXPECT_EQ(restarted.ProgressionEventsTracked(),
              (std::vector<std::string>{"D3PROGRESSION_TOP_5", "D3PROGRESSION_TOP_50"}));
}

TEST_F(AdjustTest, AttributionsFromAnotherThreadAreHandedOnOnTheMainThreadLatestFirst) {
    // The delay of 0.5 seconds leaves a window in which a second report can arrive before the
    // first is handed on.
    m_settings->simulateDelayForInstallParameters = 0.5f;
    AdjustAdapter adjust(m_settings, m_tracker);
    std::vector<std::string> handedOn;
    std::vector<bool> onMainThread;
    // Notes the thread along with each value, since the reports come from other threads while the
    // callback must run on the main one.
    adjust.Initialize([&](const AdjustAttribution& attribution) {
        handedOn.push_back(attribution.network.value_or("none"));
        onMainThread.push_back(engine::MainThread::IsCurrent());
    });
    auto report = [&](const char* network) {
        AdjustAttribution attribution;
        attribution.network = network;
        // Joining at once makes the reports arrive in a fixed order and keeps the captured
        // references valid. The attribution is captured by value, so the thread works on its own
        // copy.
        std::thread([&, attribution] {
            m_clients.adjust.config->attributionChangedDelegate(attribution);
        }).join();
    };
    report("first");
    report("second");  // before "first" was handed on: it replaces it
    engine::async::RunFor(m_env.Clock(), 0.3);
    EXPECT_TRUE(handedOn.empty());  // the simulated delay
    // 0.3 + 0.4 = 0.7 seconds have now passed, which is beyond the delay, so the waiting
    // attribution is due.
    engine::async::RunFor(m_env.Clock(), 0.4);
    EXPECT_EQ(handedOn, std::vector<std::string>{"second"});
    // The earlier one has been handed on by now, so this report replaces nothing and arrives as a
    // second call.
    report("third");
    engine::async::RunFor(m_env.Clock(), 1.0);
    EXPECT_EQ(handedOn, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));
}

TEST_F(AdaptersTest, FacebookStartsWithTheFixedOptionsUnlessSwitchedOff) {
    auto settings = Settings();
    settings->facebookAppId = "fb-app";
    FacebookAdapter facebook;
    facebook.SetCollectAdvertiserID(false);
    facebook.Initialize(*settings);
    // The advertiser choice and automatic logging have to reach the client before Init, so the
    // order of the calls is checked and not just their presence.
    EXPECT_EQ(m_clients.facebook.calls, (std::vector<std::string>{"AdvertiserID off", "AutoLog on", "Init"}));
    const FacebookInitOptions& options = *m_clients.facebook.options;
    EXPECT_EQ(options.appId, "fb-app");
    // No client token was set, and it has to be passed on as absent rather than as an empty text.
    EXPECT_FALSE(options.clientToken.has_value());
    EXPECT_TRUE(options.cookie && options.logging && options.status && options.frictionlessRequests);
    EXPECT_FALSE(options.xfbml);
    EXPECT_EQ(options.javascriptSDKLocale, "en_US");

    m_clients.facebook.calls.clear();
    // The same adapter is initialized again with the switch off, and the cleared record shows that
    // not even the option calls are made.
    settings->enableFacebook = false;
    facebook.Initialize(*settings);
    EXPECT_TRUE(m_clients.facebook.calls.empty());
}

TEST(JsonList, WrapsTheListInAnObject) {
    EXPECT_EQ(JsonListUtility<std::string>::ToJson({"a", "b"}), R"({"list":["a","b"]})");
    // The second argument asks for the indented form, with four spaces for each level.
    EXPECT_EQ(JsonListUtility<std::int32_t>::ToJson({1, 2}, true),
              "{\n    \"list\": [\n        1,\n        2\n    ]\n}");
    EXPECT_EQ(JsonListUtility<std::string>::FromJson(R"({"list":["x"]})"), std::vector<std::string>{"x"});
    // An object without the list key reads as an empty list, so a store with no entries yet is no
    // error. A root that is not an object, or an element of the wrong type, throws instead of
    // being skipped.
    EXPECT_TRUE(JsonListUtility<std::string>::FromJson("{}").empty());
    EXPECT_THROW(JsonListUtility<std::string>::FromJson("[1]"), std::runtime_error);
    EXPECT_THROW(JsonListUtility<std::string>::FromJson(R"({"list":[1]})"), std::runtime_error);
}

}  // namespace
}  // namespace MirelModules::Analytics
