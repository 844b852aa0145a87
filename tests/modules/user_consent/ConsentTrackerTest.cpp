/*
 * Checks the analytics side of the consent module: which tracker the settings hand out, where its
 * record is stored, and which user properties it fills in. The properties follow the stored ads
 * answer, so the tests change that answer through a popup or straight in the store and then read
 * them again. Two tests at the end need no consent flow and try the module and fake tracker bases
 * by themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConsentFlowSupport.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/AFakeAnalyticsTracker.h"
#include "modules/user_consent/AFakeAnalyticsUserData.h"
#include "modules/user_consent/AModuleAnalyticsTracker.h"
#include "modules/user_consent/UserConsentTracker.h"

namespace {

using namespace MirelModules::UserConsent;
using consent_tests::ConsentFlowTest;
using MirelModules::Analytics::ParameterMap;
using MirelModules::Analytics::ParameterValue;
using MirelModules::Analytics::TrackerRegistry;

class ConsentTrackerTest : public ConsentFlowTest {
protected:
    // Starts from an empty map on each call, so a value from an earlier read cannot hide a missing
    // one.
    static ParameterMap Properties() {
        ParameterMap properties;
        UserConsentModule::Settings().Tracker()->GetUserData().Populate(properties);
        return properties;
    }
};

TEST_F(ConsentTrackerTest, SettingsUseTheRegisteredTrackerWhoseRecordIsStoredUnderTheModuleName) {
    // The set-up registers the tracker asset when the app has not.
    TrackerRegistry::Unregister(UserConsentTracker::ASSET_NAME);
    // Must come before the registry is asked, as this call is what puts the tracker back.
    auto tracker = UserConsentModule::Settings().Tracker();
    auto registered = TrackerRegistry::Get(UserConsentTracker::ASSET_NAME);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(registered.get(), tracker.get());
    EXPECT_EQ(tracker->PrefsKey(), "UserConsent_Analytics_UserData");

    tracker->GetUserData();
    EXPECT_EQ(Store().GetString("UserConsent_Analytics_UserData"),
              R"({"prefsKey":"UserConsent_Analytics_UserData"})");
}

TEST_F(ConsentTrackerTest, UserPropertiesFollowThePersonalizedAdsAnswer) {
    EXPECT_EQ(Properties(), (ParameterMap{{"ads_personalized", true},
                                          {"user_consent_module_version", std::string("1.3.0")}}));

    auto flow = UserConsentModule::PersonalizedAds().ShowPopupAsync();
    OpenPopup()->Close(EConsent::DENY);
    ASSERT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(Properties().at("ads_personalized"), ParameterValue(false));
    EXPECT_EQ(Properties().at("ads_personalized"), ParameterValue(false)) << "every later read too";
}

TEST_F(ConsentTrackerTest, PopulateMaySetTheModuleUp) {
    // The 0 is stored before anything here touches the module, and the record is a bare one. A
    // result of false, where an empty store gives true, shows that Populate reached the stored
    // answer by itself.
    Store().SetInt("ALLOW_PERSONALIZED_ADS_1", 0);
    UserConsentUserData record;
    ParameterMap properties;
    record.Populate(properties);
    EXPECT_EQ(properties.at("ads_personalized"), ParameterValue(false));
}

// A module tracker stores its record under the asset's name unless it names its module itself.
TEST(ModuleAnalyticsTracker, ModuleNameDefaultsToTheAssetName) {
    class PlainModuleTracker final : public AModuleAnalyticsTracker<UserConsentUserData> {};
    TrackerRegistry::Register("SomeModuleTracker", [] { return std::make_shared<PlainModuleTracker>(); });
    // Null here means that the registry returned nothing or a tracker of another type.
    auto tracker = std::dynamic_pointer_cast<PlainModuleTracker>(TrackerRegistry::Get("SomeModuleTracker"));
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->PrefsKey(), "SomeModuleTracker");
    TrackerRegistry::Unregister("SomeModuleTracker");
}

TEST(FakeAnalyticsTracker, HandsOutANewRecordOnEveryRead) {
    struct CountingData final : AFakeAnalyticsUserData {
        int filled = 0;
        void InitializeUserData() override { ++filled; }
        bool IsValid() const override { return true; }
        void Populate(ParameterMap& dictionary) const override { dictionary["filled"] = filled; }
    };
    struct FakeTracker final : AFakeAnalyticsTracker<CountingData> {};

    FakeTracker tracker;
    CountingData first = tracker.UserData();
    // Raises the count to 1 in this copy; the next read still gives 0, so the tracker keeps
    // nothing of it.
    first.InitializeUserData();
    EXPECT_EQ(tracker.UserData().filled, 0);
    EXPECT_EQ(tracker.ExecutionOrder(), 0);
    EXPECT_FALSE(tracker.InterruptionToken().isActive);
}

}  // namespace
