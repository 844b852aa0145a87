/*
 * Checks the record that keeps install attributions and turns them into user properties.
 * UpdateWithAdjustAttribution fills a first ("init") and a latest ("act") copy and saves the
 * record at once; Populate and UserProperties then give both copies together with a set of
 * conversion data, either stored or derived from the first attribution. WaitUntilCanBeSent holds a
 * caller back until an attribution arrives or a time limit passes, which the tests drive with a
 * simulated clock. A second Load in a test plays the part of the next run of the app.
 */
#include <gtest/gtest.h>

#include "AnalyticsTestSupport.h"
#include "engine/async/Scheduler.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/framework/RecordJson.h"
#include "modules/analytics/framework/UserDataLoader.h"
#include "modules/analytics/internal/NetworkNameSimplifier.h"

namespace MirelModules::Analytics {
namespace {

using testing::AnalyticsEnvironment;

// Sets the eight text fields and leaves out the cost, so the tests can tell an attribution without
// a cost from one whose cost is zero.
AdjustAttribution Instagram() {
    AdjustAttribution a;
    a.adid = "adid-1";
    a.network = "Instagram Installs";
    a.campaign = "spring";
    a.adgroup = "group-7";
    a.creative = "video-2";
    a.clickLabel = "label";
    a.trackerName = "Instagram Installs::spring";
    a.trackerToken = "tok1";
    return a;
}

// Makes the expected value a std::string, so that it compares equal to the text values in the
// properties.
ParameterValue Text(const char* text) { return ParameterValue(std::string(text)); }

class InstallParametersTest : public ::testing::Test {
protected:
    // Each call builds a separate record from the store, so only what was saved carries over from
    // one to the next.
    InstallParameters Load() { return UserDataLoader::Load<InstallParameters>(InstallParameters::PREFS_KEY); }
    AnalyticsEnvironment m_env;
};

TEST_F(InstallParametersTest, NothingIsAddedBeforeAnAttributionArrives) {
    InstallParameters parameters = Load();
    ParameterMap properties;
    parameters.Populate(properties);
    // Before the first attribution the record adds no keys at all, rather than a set of empty
    // ones.
    EXPECT_TRUE(properties.empty());
    EXPECT_FALSE(parameters.HaveBeenReceived());
    EXPECT_FALSE(parameters.CanBeSent());
}

TEST_F(InstallParametersTest, TheFirstAttributionFillsBothCopiesAndTheDerivedConversionData) {
    InstallParameters parameters = Load();
    parameters.UpdateWithAdjustAttribution(Instagram());
    ParameterMap properties;
    parameters.Populate(properties);
    // Eight text fields in two copies make 16, and the derived conversion data adds five:
    // media_source, campaign, af_siteid, adset and af_ad.
    EXPECT_EQ(properties.size(), 21u);
    for (const char* suffix : {"init", "act"}) {
        SCOPED_TRACE(suffix);
        const std::string s(suffix);
        EXPECT_EQ(properties.at("adjust_network_" + s), Text("Instagram Installs"));
        EXPECT_EQ(properties.at("adjust_adgroup_" + s), Text("group-7"));
        EXPECT_EQ(properties.at("adjust_clickLabel_" + s), Text("label"));
        EXPECT_EQ(properties.at("adjust_trackerToken_" + s), Text("tok1"));
        // Without a cost the key is absent. A zero here would read as a free install.
        EXPECT_FALSE(properties.contains("adjust_costAmount_" + s));
    }
    // The derived source is the simplified network name, "Facebook Ads" for "Instagram Installs",
    // while the adjust_network properties keep the name as it was reported.
    EXPECT_EQ(properties.at("media_source"), Text("Facebook Ads"));
    EXPECT_EQ(properties.at("campaign"), Text("spring"));
    // The ad group feeds both af_siteid and adset.
    EXPECT_EQ(properties.at("af_siteid"), Text("group-7"));
    EXPECT_EQ(properties.at("adset"), Text("group-7"));
    EXPECT_EQ(properties.at("af_ad"), Text("video-2"));
    EXPECT_TRUE(parameters.CanBeSent());
    // Saved at once, and read back the same on the next run.
    EXPECT_EQ(m_env.Store().GetString(InstallParameters::PREFS_KEY), parameters.ToJson());
    ParameterMap reloaded;
    Load().Populate(reloaded);
    EXPECT_EQ(reloaded, properties);
}

TEST_F(InstallParametersTest, LaterAttributionsChangeOnlyTheLatestCopy) {
    InstallParameters parameters = Load();
    parameters.UpdateWithAdjustAttribution(Instagram());
    AdjustAttribution later;
    later.network = "Google Ads Search";
    later.campaign = "summer";
    later.costType = "CPI";
    later.costAmount = 0.25;
    later.costCurrency = "USD";
    parameters.UpdateWithAdjustAttribution(later);
    ParameterMap properties;
    parameters.Populate(properties);
    EXPECT_EQ(properties.at("adjust_network_init"), Text("Instagram Installs"));
    EXPECT_EQ(properties.at("adjust_network_act"), Text("Google Ads Search"));
    // A new attribution replaces the whole latest copy: its missing adid becomes an empty value
    // instead of keeping "adid-1" from the first one.
    EXPECT_EQ(properties.at("adjust_adid_act"), ParameterValue{});  // the client reported none
    EXPECT_EQ(properties.at("adjust_costType_act"), Text("CPI"));
    EXPECT_EQ(properties.at("adjust_costAmount_act"), ParameterValue(0.25));
    EXPECT_EQ(properties.at("adjust_costCurrency_act"), Text("USD"));
    // Whether there is a cost is tracked for each copy, so a cost that arrives later does not
    // appear in the first one.
    EXPECT_FALSE(properties.contains("adjust_costAmount_init"));
    // The conversion data stays with the first attribution; the later Google network and the
    // "summer" campaign do not reach it.
    EXPECT_EQ(properties.at("media_source"), Text("Facebook Ads"));
    EXPECT_EQ(properties.at("campaign"), Text("spring"));
}

// The properties are kept between events: every change of the record must show in the next ones.
TEST_F(InstallParametersTest, ThePropertiesFollowEveryChangeOfTheRecord) {
    InstallParameters parameters = Load();
    // Asks for the properties before the first update on purpose: if they were kept from this call
    // and not renewed, the checks after the update would fail.
    EXPECT_TRUE(parameters.UserProperties().empty());
    parameters.UpdateWithAdjustAttribution(Instagram());
    EXPECT_EQ(parameters.UserProperties().at("adjust_network_act"), Text("Instagram Installs"));

    AdjustAttribution later;
    later.network = "Twitter Installs";
    later.costAmount = 1.5;
    parameters.UpdateWithAdjustAttribution(later);
    // Populate must overwrite its own keys and leave the caller's others alone, so the map starts
    // with one of each.
    ParameterMap properties{{"other", 1}, {"adjust_network_act", Text("stale")}};
    parameters.Populate(properties);
    EXPECT_EQ(properties.at("adjust_network_act"), Text("Twitter Installs"));
    EXPECT_EQ(properties.at("adjust_costAmount_act"), ParameterValue(1.5));
    EXPECT_EQ(properties.at("adjust_network_init"), Text("Instagram Installs"));
    EXPECT_EQ(properties.at("other"), ParameterValue(1));
    // The stale key was replaced, not added, so "other" is the only entry beyond the record's own.
    EXPECT_EQ(properties.size(), parameters.UserProperties().size() + 1);

    // Reading a stored form over the record (another device's, say) replaces what it had.
    InstallParameters other = UserDataLoader::CreateNew<InstallParameters>(InstallParameters::PREFS_KEY);
    AdjustAttribution organic;
    organic.network = "Organic";
    other.UpdateWithAdjustAttribution(organic);
    // Read fills the existing object. Even the first copy is replaced here, which
    // UpdateWithAdjustAttribution would not do once it is set.
    ASSERT_TRUE(RecordJson::Read(other.ToJson(), parameters));
    EXPECT_EQ(parameters.UserProperties().at("adjust_network_init"), Text("Organic"));
    EXPECT_EQ(parameters.UserProperties().at("adjust_network_act"), Text("Organic"));
    EXPECT_EQ(parameters.UserProperties().at("media_source"), Text("Organic"));
    // The old latest copy had a cost of 1.5. It has to disappear with that copy, not linger among
    // the kept properties.
    EXPECT_FALSE(parameters.UserProperties().contains("adjust_costAmount_act"));
}

TEST_F(InstallParametersTest, StoredConversionDataReplacesTheDerivedSet) {
    // Has to be in the store before Load, because a new record picks up the conversion data when
    // it is made. The two lists pair up by position, and the null marker stands for a missing
    // value.
    m_env.Store().SetString(
        AppsFlyerConversionData::PREFS_KEY,
        R"({"cachedConversionDataKeys":["af_status","media_source"],)"
        R"("m_cachedConversionDataValues":["Non-organic","__ANALYTICS_MODULE_NULL_VALUE"]})");
    InstallParameters parameters = Load();
    EXPECT_TRUE(parameters.ConversionData().exists);
    parameters.UpdateWithAdjustAttribution(Instagram());
    ParameterMap properties;
    parameters.Populate(properties);
    EXPECT_EQ(properties.at("af_status"), Text("Non-organic"));
    EXPECT_EQ(properties.at("media_source"), ParameterValue{});
    // The stored set is used whole, not merged: keys that the attribution could have supplied,
    // such as af_siteid and campaign, stay out.
    EXPECT_FALSE(properties.contains("af_siteid"));
    EXPECT_FALSE(properties.contains("campaign"));
}

TEST_F(InstallParametersTest, ConversionDataThatCannotBeUsedAddsNothingOrIsIgnored) {
    // Valid JSON, but two keys with one value cannot be paired.
    m_env.Store().SetString(AppsFlyerConversionData::PREFS_KEY, R"({"m_keys":["a","b"],"m_values":["1"]})");
    {
        InstallParameters parameters =
            UserDataLoader::CreateNew<InstallParameters>(InstallParameters::PREFS_KEY);
        parameters.UpdateWithAdjustAttribution(Instagram());
        ParameterMap properties;
        parameters.Populate(properties);
        // Eight fields in each copy. The unusable set adds nothing, and the derived five do not
        // take its place.
        EXPECT_EQ(properties.size(), 16u);  // the two copies only
    }
    m_env.Store().SetString(AppsFlyerConversionData::PREFS_KEY, "{broken");
    engine::LogCapture log;
    // CreateNew instead of Load, because the block above has already saved a record under this
    // key.
    InstallParameters parameters = UserDataLoader::CreateNew<InstallParameters>(InstallParameters::PREFS_KEY);
    // Text that is not JSON counts as no conversion data and is logged.
    EXPECT_FALSE(parameters.ConversionData().exists);
    EXPECT_TRUE(log.HasFragment("Stored conversion data could not be read"));
}

TEST_F(InstallParametersTest, StoredFormNestsTheCopiesInOrder) {
    InstallParameters parameters = Load();
    // Later runs read this text back, so renaming a field would lose what is saved. Missing texts
    // are stored as "" and a missing cost as 0.0; m_haveCost is what tells that from a real cost
    // of zero.
    EXPECT_EQ(
        parameters.ToJson(),
        R"({"prefsKey":"Analytics_InstallParameters","m_adjustInit":{"adid":"","network":"","adgroup":"",)"
        R"("campaign":"","creative":"","clickLabel":"","trackerName":"","trackerToken":"","costType":"",)"
        R"("costAmount":0.0,"costCurrency":"","m_suffix":"init","m_haveCost":false},"m_adjustAct":{"adid":"",)"
        R"("network":"","adgroup":"","campaign":"","creative":"","clickLabel":"","trackerName":"",)"
        R"("trackerToken":"","costType":"","costAmount":0.0,"costCurrency":"","m_suffix":"act",)"
        R"("m_haveCost":false},"m_appsFlyerConversionData":{"m_keys":[],"m_values":[],"exists":false},)"
        R"("m_haveBeenReceived":false,"m_hasTimedOut":false})");
}

TEST(NetworkNames, KnownNetworksAreSimplifiedExactly) {
    // Only exact names are mapped: "instagram installs" in lower case stays as it is, although
    // "Instagram Installs" becomes "Facebook Ads". Names without a mapping, such as "Organic",
    // pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Google Ads Video", "googleadwords_int"},    {"Off-Facebook Installs", "Facebook Ads"},
        {"Snapchat Installs", "snapchat_int"},        {"Twitter Audience Platform", "Twitter"},
        {"instagram installs", "instagram installs"}, {"Organic", "Organic"},
    };
    for (const auto& [network, source] : cases) {
        EXPECT_EQ(NetworkNameSimplifier::Simplify(std::string(network)), std::optional<std::string>(source));
    }
    EXPECT_EQ(NetworkNameSimplifier::Simplify(std::nullopt), std::nullopt);
}

TEST_F(InstallParametersTest, AnAttributionIsNoticedAtTheNextWholeSecond) {
    InstallParameters parameters = Load();
    engine::Task<> wait = parameters.WaitUntilCanBeSent(60.0f);
    // The wait looks once a second. At 2.5 it has last looked at 2, so an attribution arriving now
    // is still unnoticed at 2.9 and ends the wait at about 3.0.
    engine::async::RunFor(m_env.Clock(), 2.5, 0.1);
    EXPECT_FALSE(wait.IsCompleted());
    parameters.UpdateWithAdjustAttribution(Instagram());
    engine::async::RunFor(m_env.Clock(), 0.4, 0.1);
    EXPECT_FALSE(wait.IsCompleted());
    const double before = m_env.Clock().RealTimeSinceStartup();
    ASSERT_TRUE(engine::async::RunUntil(
        m_env.Clock(), [&] { return wait.IsCompleted(); }, 5.0, 0.1));
    // The tolerance leaves room for one 0.1 step of the clock and for rounding.
    EXPECT_NEAR(m_env.Clock().RealTimeSinceStartup(), 3.0, 0.15);
    EXPECT_LT(before, 3.0);
    EXPECT_TRUE(parameters.CanBeSent());
}

TEST_F(InstallParametersTest, TheWaitEndsAfterTheLimitRoundedUpToWholeSeconds) {
    struct Case {
        float limit;
        double seconds;
    };
    // A limit of 2.5 ends at the check at 3 seconds, while zero and negative limits end the wait
    // at once.
    for (const Case c : {Case{2.5f, 3.0}, Case{0.0f, 0.0}, Case{-1.0f, 0.0}}) {
        SCOPED_TRACE(c.limit);
        // An environment for each case starts the clock at 0 again, so the time read below is the
        // length of this wait alone.
        AnalyticsEnvironment env;
        InstallParameters parameters = Load();
        engine::Task<> wait = parameters.WaitUntilCanBeSent(c.limit);
        ASSERT_TRUE(engine::async::RunUntil(
            env.Clock(), [&] { return wait.IsCompleted(); }, 10.0, 0.1));
        EXPECT_NEAR(env.Clock().RealTimeSinceStartup(), c.seconds, 0.15);
        // Running out of time also allows sending, so CanBeSent does not mean that an attribution
        // is there; HaveBeenReceived tells the two apart.
        EXPECT_TRUE(parameters.CanBeSent());
        EXPECT_FALSE(parameters.HaveBeenReceived());
    }
}

TEST_F(InstallParametersTest, AnAttributionFromAnEarlierRunMeansNoWait) {
    // The record is a temporary and is gone after this line; only the save made by the update
    // reaches the next Load.
    Load().UpdateWithAdjustAttribution(Instagram());
    InstallParameters parameters = Load();
    // The clock has not moved, so the task must already be complete when it is returned, without
    // waiting for a first check a second later.
    EXPECT_TRUE(parameters.WaitUntilCanBeSent(60.0f).IsCompleted());
}

}  // namespace
}  // namespace MirelModules::Analytics
