/*
 * Checks the two consent areas, legal terms and personalized ads, together with the choice of
 * identifier provider and the reading of the settings. An area reads its answer from the store
 * once and then serves it from memory, while SetConsent and ResetConsent update both. A test that
 * changes the store directly therefore has to call ForgetModule before it can see the change. The
 * same call comes before tests that need a fresh provider or a new set-up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ConsentFlowSupport.h"
#include "modules/user_consent/AdvertisingIdRequest.h"
#include "modules/user_consent/GAID.h"
#include "modules/user_consent/UnsupportedAdId.h"

namespace {

using namespace MirelModules::UserConsent;
using consent_tests::ConsentFlowTest;
using engine::LogLevel;

class ConsentAreaTest : public ConsentFlowTest {};

// The defaults are opposite: legal terms start as not accepted, personalized ads as allowed.
// Reading them must not create keys, so that an unanswered question stays distinguishable from an
// answer.
TEST_F(ConsentAreaTest, FreshInstallReadsDefaultsWithoutWritingAKey) {
    EXPECT_FALSE(UserConsentModule::LegalTerms().Consent());
    EXPECT_TRUE(UserConsentModule::PersonalizedAds().Consent());
    EXPECT_FALSE(Store().HasKey("TOS_AND_PP_1_ACCEPTED"));
    EXPECT_FALSE(Store().HasKey("ALLOW_PERSONALIZED_ADS_1"));
}

// Only a stored 1 reads as true; any other stored number reads as false whatever the default.
TEST_F(ConsentAreaTest, StoredIntegersOtherThanOneReadAsFalse) {
    struct Case {
        int stored;
        bool expected;
    };
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        // Without this the areas would keep the answer cached for the previous row and never read
        // the new number.
        ForgetModule();
        Store().SetInt("TOS_AND_PP_1_ACCEPTED", c.stored);
        Store().SetInt("ALLOW_PERSONALIZED_ADS_1", c.stored);
        EXPECT_EQ(UserConsentModule::LegalTerms().Consent(), c.expected) << c.stored;
        EXPECT_EQ(UserConsentModule::PersonalizedAds().Consent(), c.expected) << c.stored;
    }
}

TEST_F(ConsentAreaTest, AnswerIsReadOnceThenCachedAndWritesGoToStoreAndCache) {
    auto& ads = UserConsentModule::PersonalizedAds();
    EXPECT_TRUE(ads.Consent());
    // Writes behind the back of the area. The value read above is already cached, so the change
    // goes unnoticed.
    Store().SetInt("ALLOW_PERSONALIZED_ADS_1", 0);
    EXPECT_TRUE(ads.Consent()) << "a later read must not touch the store";

    ads.SetConsent(false);
    EXPECT_FALSE(ads.Consent());
    // The default of -1 separates a stored 0 from a key that is absent.
    EXPECT_EQ(Store().GetInt("ALLOW_PERSONALIZED_ADS_1", -1), 0);
    ads.SetConsent(true);
    EXPECT_EQ(Store().GetInt("ALLOW_PERSONALIZED_ADS_1", -1), 1);
}

TEST_F(ConsentAreaTest, ResetConsentStoresTheDefault) {
    auto& legal = UserConsentModule::LegalTerms();
    auto& ads = UserConsentModule::PersonalizedAds();
    // Each area is set to the opposite of its default, so the reset has to change both.
    legal.SetConsent(true);
    ads.SetConsent(false);
    legal.ResetConsent();
    ads.ResetConsent();
    EXPECT_FALSE(legal.Consent());
    EXPECT_TRUE(ads.Consent());
    // A reset writes the default as a number instead of removing the key, so 0 is expected here
    // and not the -1 of an absent key.
    EXPECT_EQ(Store().GetInt("TOS_AND_PP_1_ACCEPTED", -1), 0);
    EXPECT_EQ(Store().GetInt("ALLOW_PERSONALIZED_ADS_1", -1), 1);
}

TEST_F(ConsentAreaTest, AreaNamesAndKeys) {
    auto& legal = UserConsentModule::LegalTerms();
    auto& ads = UserConsentModule::PersonalizedAds();
    EXPECT_EQ(legal.AnalyticsName(), "consent");
    EXPECT_EQ(legal.LogName(), "Legal Terms");
    // The key is where existing answers are stored, so renaming it would make the area start again
    // from its default.
    EXPECT_EQ(legal.PrefsKey(), "TOS_AND_PP_1_ACCEPTED");
    EXPECT_EQ(ads.AnalyticsName(), "personalized_ads");
    EXPECT_EQ(ads.LogName(), "Personalized Ads");
    EXPECT_EQ(ads.PrefsKey(), "ALLOW_PERSONALIZED_ADS_1");
}

// The desktop has no advertising identifier: the module's provider never reports tracking as allowed.
TEST_F(ConsentAreaTest, ModuleIdentifierProviderIsUnsupportedOnTheDesktop) {
    auto& identifier = UserConsentModule::AdvertisingIdentifier();
    EXPECT_NE(dynamic_cast<UnsupportedAdId*>(&identifier), nullptr);
    EXPECT_FALSE(identifier.IsTrackingAllowed());
    auto id = identifier.GetAsync();
    ASSERT_TRUE(id.IsCompletedSuccessfully());
    EXPECT_EQ(id.Result(), AAdvertisingIdentifier::INVALID);
    EXPECT_EQ(Store().GetString(AAdvertisingIdentifier::PREFS_KEY, ""), AAdvertisingIdentifier::INVALID);
}

TEST_F(ConsentAreaTest, ModuleIdentifierProviderIsTheGoogleIdWhereThePlatformHasARequest) {
    // Starts from a module without a provider, so that the choice is made while the request below
    // is installed.
    ForgetModule();
    ScopedAdvertisingIdRequest request([](AdvertisingIdCallback callback) {
        callback(std::string("38400000-8cf0-11bd-b23e-10b96e40000d"), true, std::nullopt);
        return true;
    });
    auto& identifier = UserConsentModule::AdvertisingIdentifier();
    EXPECT_NE(dynamic_cast<GAID*>(&identifier), nullptr);
    EXPECT_TRUE(identifier.IsTrackingAllowed());
    auto id = identifier.GetAsync();
    ASSERT_TRUE(id.IsCompletedSuccessfully());
    EXPECT_EQ(id.Result(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    // Drops the Google provider, which was chosen only because of the request in this test.
    ForgetModule();
}

TEST_F(ConsentAreaTest, MissingOrUnreadableSettingsFailTheSetUpWithAClearError) {
    // The rows are a missing file, text that is not JSON, an array instead of an object, a number
    // in place of a name, and a text in place of a boolean.
    const std::optional<std::string> resources[] = {std::nullopt, "not json", "[1, 2]", R"({"m_canvas": 3})",
                                                    R"({"forceLegalTermsPopup": "yes"})"};
    for (const auto& resource : resources) {
        ForgetModule();
        // Hides the settings of the fixture for one pass only. They are visible again after the
        // loop, which the final check relies on.
        engine::Resources::ScopedOverride settings(UserConsentSettings::ResourcePath(), resource);
        EXPECT_THROW(UserConsentModule::Initialize(), std::runtime_error) << resource.value_or("none");
    }
    // A set-up that failed is tried again once the settings are back.
    ForgetModule();
    EXPECT_NO_THROW(UserConsentModule::Initialize());
}

}  // namespace
