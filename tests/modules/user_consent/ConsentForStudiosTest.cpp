// What a studio relies on: "never asked" told from an answer, the legal text's version from the
// settings, and the analytics opt-out stored and announced.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ConsentFlowSupport.h"
#include "modules/user_consent/LegalTerms.h"

namespace {

using namespace MirelModules::UserConsent;
using consent_tests::ConsentFlowTest;

class ConsentForStudiosTest : public ConsentFlowTest {};

// Answer reads as nullopt until a choice is stored, while Consent has to return a bool and falls
// back on a default, which is true for personalized ads.
TEST_F(ConsentForStudiosTest, AnAnswerIsToldFromNeverAsked) {
    auto& legal = UserConsentModule::LegalTerms();
    auto& ads = UserConsentModule::PersonalizedAds();
    EXPECT_EQ(legal.Answer(), std::nullopt);
    EXPECT_EQ(ads.Answer(), std::nullopt);
    EXPECT_TRUE(ads.Consent()) << "the default answer stays";

    // A popup closed without an answer leaves it unasked.
    auto flow = ads.ShowPopupAsync();
    Frame();
    ASSERT_NE(OpenPopup(), nullptr);
    OpenPopup()->Close(EConsent::CANCEL);
    Frame();
    // Cancelling is a normal end of the flow, so it completes successfully and simply stores
    // nothing.
    ASSERT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(ads.Answer(), std::nullopt);

    ads.SetConsent(false);
    EXPECT_EQ(ads.Answer(), std::optional<bool>(false));
    legal.SetConsent(true);
    EXPECT_EQ(legal.Answer(), std::optional<bool>(true));
    // Written past SetConsent, and Answer still sees it, so it reads the store and not a
    // remembered value. With 2 the key exists, so the result is not nullopt, but it is not 1
    // either, so it is false.
    Store().SetInt(PersonalizedAds::PREFS_KEY, 2);  // only a stored 1 is a yes
    EXPECT_EQ(ads.Answer(), std::optional<bool>(false));
}

TEST_F(ConsentForStudiosTest, TheLegalTermsKeyCarriesTheSettingsVersion) {
    Store().SetInt(LegalTerms::PREFS_KEY, 1);  // accepted under the default version "1"
    EXPECT_TRUE(UserConsentModule::LegalTerms().Consent());

    // Takes the place of the fixture's settings until the end of the test; the only new entry is
    // the version.
    engine::Resources::ScopedOverride settings(
        UserConsentSettings::ResourcePath(),
        R"({"m_canvas": "TestConsentCanvas", "m_legalTermsPopup": "TestLegalPopup",
            "m_personalizedAdsPopup": "TestAdsPopup", "legalTextVersion": "2.1"})");
    // LegalTerms was already used under version "1" above, so the module is reset and the
    // reference taken afresh to pick up "2.1".
    ForgetModule();
    auto& legal = UserConsentModule::LegalTerms();
    EXPECT_EQ(legal.PrefsKey(), "TOS_AND_PP_2.1_ACCEPTED");
    // The earlier 1 is still in the store, but under the key for version "1", so the new key has
    // no value and Consent falls back to false.
    EXPECT_FALSE(legal.Consent()) << "new terms are asked for again";
    EXPECT_EQ(legal.Answer(), std::nullopt);
    legal.SetConsent(true);
    EXPECT_EQ(Store().GetInt("TOS_AND_PP_2.1_ACCEPTED", 0), 1);
    // The key for personalized ads carries no version, so new legal terms leave that answer alone.
    EXPECT_EQ(UserConsentModule::PersonalizedAds().PrefsKey(), PersonalizedAds::PREFS_KEY);
}

// The versions are pieces of JSON, quotes included: an empty text, one with a space, one with a
// slash, a bare number instead of a text, and one of 17 characters, which is too long.
TEST_F(ConsentForStudiosTest, AVersionThatCouldChangeTheKeyIsRefused) {
    for (const char* version :
         {R"("")", R"("1_ACCEPTED x")", R"("../2")", R"(2)", R"("12345678901234567")"}) {
        SCOPED_TRACE(version);
        const std::string text = std::string(R"({"legalTextVersion": )") + version + "}";
        try {
            UserConsentSettings::FromJson(text);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"legalTextVersion\" must be"), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(ConsentForStudiosTest, TheAnalyticsOptOutIsStoredAndAnnounced) {
    EXPECT_FALSE(UserConsentModule::IsAnalyticsOptedOut());
    // Asking for the opt-out stores nothing, so an untouched store stays without the key.
    EXPECT_FALSE(Store().HasKey(UserConsentModule::ANALYTICS_OPT_OUT_KEY));
    std::vector<bool> heard;
    const engine::Subscription listening = UserConsentModule::AnalyticsOptOutChanged().Add(
        [&heard](bool optedOut) { heard.push_back(optedOut); });
    UserConsentModule::SetAnalyticsOptOut(true);
    EXPECT_TRUE(UserConsentModule::IsAnalyticsOptedOut());
    EXPECT_EQ(Store().GetInt(UserConsentModule::ANALYTICS_OPT_OUT_KEY, 0), 1);
    UserConsentModule::SetAnalyticsOptOut(false);
    EXPECT_FALSE(UserConsentModule::IsAnalyticsOptedOut());
    // Both changes are heard in order, the return to false included, and no frame is run in
    // between: the handler is called during SetAnalyticsOptOut.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// Without the analytics module listening, the tracker keeps the newest events for it.
TEST(ConsentTrackerHolding, KeepsTheNewestEventsUntilItIsInitialized) {
    engine::LogCapture log;
    UserConsentTracker tracker;
    // Three events more than fit, so "popup 0" to "popup 2" are pushed out and "popup 3" becomes
    // the oldest one held.
    for (std::size_t i = 0; i < UserConsentTracker::MAX_HELD_EVENTS + 3; ++i)
        tracker.OnPopupShown("popup " + std::to_string(i));
    EXPECT_EQ(tracker.HeldEventCount(), UserConsentTracker::MAX_HELD_EVENTS);
    EXPECT_FALSE(log.HasFragment("dropped"));

    std::vector<std::string> names;
    // Has to listen before Initialize, which reports the held events during the call, oldest
    // first.
    const engine::Subscription listening = MirelModules::Analytics::AScriptableTracker::OnEventTracked().Add(
        [&names](const std::string&, const MirelModules::Analytics::ParameterMap* data,
                 MirelModules::Analytics::ETrackingEndpoint) {
            names.push_back(MirelModules::Analytics::ParameterText(data->at("name")));
        });
    tracker.Initialize();
    ASSERT_EQ(names.size(), UserConsentTracker::MAX_HELD_EVENTS);
    EXPECT_EQ(names.front(), "popup 3");
    EXPECT_EQ(names.back(), "popup " + std::to_string(UserConsentTracker::MAX_HELD_EVENTS + 2));
    EXPECT_EQ(tracker.HeldEventCount(), 0u);
    // Once initialized, the tracker reports an event at once instead of holding it.
    tracker.OnPopupShown("live");
    EXPECT_EQ(names.back(), "live");
}

}  // namespace
