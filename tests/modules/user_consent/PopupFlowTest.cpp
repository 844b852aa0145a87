/*
 * Drives a consent popup flow from ShowPopupAsync to its finished task, with a test popup that the
 * tests close themselves. The flow raises the open event, puts the popup under a canvas and
 * reports it as shown, then waits. Close lets it store the answer, drop the canvas, raise the
 * close event and report the click, all before Close returns. The canvas object itself goes away
 * with the next Frame, so tests that show several popups run one in between. The last tests break
 * the set-up or destroy the popup and check that the task fails and leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ConsentFlowSupport.h"

namespace {

using namespace MirelModules::UserConsent;
using consent_tests::ConsentFlowTest;
using consent_tests::ConsentLog;
using consent_tests::kPopupPlacement;
using consent_tests::ParameterMap;
using consent_tests::TestPopup;
using engine::LogLevel;
using MirelModules::Analytics::ETrackingEndpoint;

class PopupFlowTest : public ConsentFlowTest {
protected:
    // What the area's events saw of the canvas when they were raised.
    void WatchEvents(AConsentArea& area) {
        // The canvas is looked up while the event is being raised; a check after the call would
        // miss whether it existed at that moment.
        area.OnOpen().AddListener(
            [this] { journal.push_back(Canvas() ? "open: canvas present" : "open: no canvas"); });
        area.OnClose().AddListener([this] {
            // At this point the canvas may still exist as an object that is due to be destroyed,
            // so it counts as gone when the scene no longer finds it by name and the remembered
            // one is pending. With none remembered, the lookup alone decides.
            const bool gone =
                !m_scene.FindObject("User Consent Canvas") && (!lastCanvas || lastCanvas->IsDestroyPending());
            journal.push_back(gone ? "close: canvas destroyed" : "close: canvas present");
        });
    }

    // The popup the flow opened, checked for its place under the canvas.
    TestPopup& RequireOpenPopup() {
        engine::SceneObject* canvas = Canvas();
        EXPECT_NE(canvas, nullptr);
        lastCanvas = canvas;
        TestPopup* popup = OpenPopup();
        EXPECT_NE(popup, nullptr);
        // ASSERT macros need a function that returns void, and a failed EXPECT goes on. The throw
        // ends the test before a null popup is dereferenced.
        if (!popup) throw std::logic_error("no popup is open");
        EXPECT_EQ(popup->Owner().Parent(), canvas);
        return *popup;
    }

    std::vector<std::string> journal;
    // Held as a Ref because tests look at it after the canvas is destroyed, when it reads as
    // empty; a plain pointer would dangle.
    engine::Ref<engine::SceneObject> lastCanvas;
};

TEST_F(PopupFlowTest, AcceptedLegalTermsRunEveryStepInOrder) {
    auto& legal = UserConsentModule::LegalTerms();
    WatchEvents(legal);

    auto flow = legal.ShowPopupAsync();
    EXPECT_FALSE(flow.IsCompleted());
    // Open listeners run before the canvas is built.
    EXPECT_EQ(journal, (std::vector<std::string>{"open: no canvas"}));
    EXPECT_TRUE(m_log.Has(LogLevel::Info, ConsentLog("Legal Terms shown")));
    TestPopup& popup = RequireOpenPopup();
    EXPECT_EQ(popup.Owner().LocalPosition().x, kPopupPlacement.x);
    EXPECT_EQ(popup.Owner().LocalPosition().y, kPopupPlacement.y);
    // Just the "shown" event so far; the click is reported after an answer.
    ASSERT_EQ(events.size(), 1u);

    popup.Close(EConsent::ACCEPT);
    // No frame has run since Close, so the rest of the flow ran inside that call.
    ASSERT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(Store().GetInt("TOS_AND_PP_1_ACCEPTED", -1), 1);
    EXPECT_TRUE(legal.Consent());
    EXPECT_TRUE(m_log.Has(LogLevel::Info, ConsentLog("Legal Terms button pressed: ACCEPT")));
    EXPECT_EQ(journal, (std::vector<std::string>{"open: no canvas", "close: canvas destroyed"}));
    Frame();
    // The destruction that was pending when the close event was raised has now been carried out.
    EXPECT_TRUE(lastCanvas.IsEmpty());
    EXPECT_EQ(OpenPopup(), nullptr);

    // Accepted terms: the next call completes at once and does nothing at all.
    m_log.Clear();
    // Log and events are emptied so that anything the second call adds would show. The journal is
    // kept, and its size of 2 shows that neither event was raised again.
    events.clear();
    auto again = legal.ShowPopupAsync();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_TRUE(m_log.Entries().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Canvas(), nullptr);
    EXPECT_EQ(journal.size(), 2u);
}

// DENY stores "not accepted", CANCEL leaves the key alone; either way the popup comes back.
TEST_F(PopupFlowTest, DeniedOrCanceledLegalTermsShowThePopupAgain) {
    struct Case {
        EConsent answer;
        const char* logged;
        std::optional<int> stored;
    };
    // An empty stored value means that the key must not exist at all.
    const Case cases[] = {
        {EConsent::DENY, "Legal Terms button pressed: DENY", 0},
        {EConsent::CANCEL, "Legal Terms button pressed: CANCEL", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // Each case starts with a new module and an empty store. Otherwise the 0 stored by DENY
        // would still be there when the CANCEL case expects no key.
        ForgetModule();
        Store().DeleteAll();
        auto& legal = UserConsentModule::LegalTerms();
        auto flow = legal.ShowPopupAsync();
        RequireOpenPopup().Close(c.answer);
        ASSERT_TRUE(flow.IsCompletedSuccessfully());
        EXPECT_TRUE(m_log.Has(LogLevel::Info, ConsentLog(c.logged)));
        EXPECT_EQ(Store().HasKey("TOS_AND_PP_1_ACCEPTED"), c.stored.has_value());
        // The default of -1 is a value no answer stores, so a missing key can be told from a
        // stored 0.
        EXPECT_EQ(Store().GetInt("TOS_AND_PP_1_ACCEPTED", -1), c.stored.value_or(-1));
        EXPECT_FALSE(legal.Consent());
        Frame();

        auto again = legal.ShowPopupAsync();
        EXPECT_FALSE(again.IsCompleted());
        // Ends the second flow as well, so no popup stays open into the next case.
        RequireOpenPopup().Close(EConsent::CANCEL);
        EXPECT_TRUE(again.IsCompletedSuccessfully());
        Frame();
    }
}

TEST_F(PopupFlowTest, PersonalizedAdsAlwaysShowDenyStoresZeroAndResetStoresOne) {
    auto& ads = UserConsentModule::PersonalizedAds();
    // With nothing stored, ads count as allowed, while the legal terms count as not accepted.
    ASSERT_TRUE(ads.Consent());
    auto flow = ads.ShowPopupAsync();
    EXPECT_TRUE(m_log.Has(LogLevel::Info, ConsentLog("Personalized Ads shown")));
    RequireOpenPopup().Close(EConsent::DENY);
    ASSERT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(Store().GetInt("ALLOW_PERSONALIZED_ADS_1", -1), 0);
    EXPECT_TRUE(m_log.Has(LogLevel::Info, ConsentLog("Personalized Ads button pressed: DENY")));
    ads.ResetConsent();
    // Resetting writes 1 over the 0 from DENY; it does not remove the key.
    EXPECT_EQ(Store().GetInt("ALLOW_PERSONALIZED_ADS_1", -1), 1);
    Frame();

    // Allowed again, and still the popup shows.
    auto again = ads.ShowPopupAsync();
    EXPECT_FALSE(again.IsCompleted());
    RequireOpenPopup().Close(EConsent::ACCEPT);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_TRUE(ads.Consent());
}

TEST_F(PopupFlowTest, OnePopupFlowReportsShownThenClickedToAmplitudeOnly) {
    auto flow = UserConsentModule::LegalTerms().ShowPopupAsync();
    RequireOpenPopup().Close(EConsent::ACCEPT);
    ASSERT_TRUE(flow.IsCompletedSuccessfully());

    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "POPUP_SCREEN_SHOWN");
    // Whole maps are compared, so an extra parameter fails the test too: "button" belongs to the
    // click and must not be in this event.
    EXPECT_EQ(events[0].data,
              (ParameterMap{{"name", std::string("consent")}, {"screen_stage", std::int32_t{0}}}));
    EXPECT_EQ(events[0].endPoint, ETrackingEndpoint::AMPLITUDE);
    EXPECT_EQ(events[1].name, "POPUP_SCREEN_CLICKED");
    EXPECT_EQ(events[1].data, (ParameterMap{{"name", std::string("consent")},
                                            {"screen_stage", std::int32_t{0}},
                                            {"button", std::string("accept")}}));
    EXPECT_EQ(events[1].endPoint, ETrackingEndpoint::AMPLITUDE);
}

TEST_F(PopupFlowTest, ButtonNamesAreReportedInLowerCase) {
    const std::pair<EConsent, const char*> cases[] = {
        {EConsent::ACCEPT, "accept"}, {EConsent::DENY, "deny"}, {EConsent::CANCEL, "cancel"}};
    for (const auto& [answer, button] : cases) {
        events.clear();
        // The ads popup shows whatever was answered before. The legal terms would show nothing
        // after the first case, ACCEPT, and the later cases would have no popup to close.
        auto flow = UserConsentModule::PersonalizedAds().ShowPopupAsync();
        RequireOpenPopup().Close(answer);
        ASSERT_TRUE(flow.IsCompletedSuccessfully());
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].data.at("name"),
                  MirelModules::Analytics::ParameterValue(std::string("personalized_ads")));
        EXPECT_EQ(events[1].data.at("button"), MirelModules::Analytics::ParameterValue(std::string(button)));
        Frame();
    }
}

TEST_F(PopupFlowTest, OnlyTheFirstCloseCounts) {
    auto& ads = UserConsentModule::PersonalizedAds();
    auto flow = ads.ShowPopupAsync();
    TestPopup& popup = RequireOpenPopup();
    popup.Close(EConsent::DENY);
    // The popup can still be used here, as its canvas is destroyed with the next frame. The late
    // ACCEPT changes neither the stored answer nor the number of events.
    popup.Close(EConsent::ACCEPT);
    EXPECT_EQ(popup.Consent(), EConsent::DENY);
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_FALSE(ads.Consent());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PopupFlowTest, FlowWaitsAcrossFramesUntilThePopupIsClosed) {
    auto flow = UserConsentModule::PersonalizedAds().ShowPopupAsync();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(flow.IsCompleted());
    RequireOpenPopup().Close(EConsent::ACCEPT);
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
}

// Each broken set-up fails the task with an error that says what is wrong, and leaves no canvas behind.
TEST_F(PopupFlowTest, BrokenSetUpsFailTheFlowWithAClearError) {
    // Builds an object with nothing on it. The third case thus gets past the template lookup and
    // fails on the missing behaviour instead.
    UserConsentTemplates::Register("NoPopupBehaviour",
                                   engine::Template("NoPopupBehaviour", [](engine::SceneObject&) {}));
    struct Case {
        const char* label;
        std::string settings;
        const char* message;
    };
    // The message is a part of the error text, looked for anywhere in it.
    const Case cases[] = {
        {"unknown popup template",
         consent_tests::SettingsNaming(consent_tests::kTestCanvas, "Nowhere", "Nowhere"),
         "names no known template (\"Nowhere\")"},
        {"no canvas template", consent_tests::SettingsNaming("", consent_tests::kTestLegalPopup, "x"),
         "m_canvas is not set"},
        {"popup root without popup behaviour",
         consent_tests::SettingsNaming(consent_tests::kTestCanvas, "NoPopupBehaviour", "NoPopupBehaviour"),
         "has no AUserConsentPopup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ForgetModule();
        // Has to be in place before the module is set up again by the LegalTerms call below, or
        // the case would run with other settings. It ends with each pass of the loop.
        engine::Resources::ScopedOverride settings(UserConsentSettings::ResourcePath(), c.settings);
        auto flow = UserConsentModule::LegalTerms().ShowPopupAsync();
        ASSERT_TRUE(flow.IsFaulted());
        try {
            flow.Result();
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // No canvas can be found right after the failure, and after a frame the scene has no
        // objects left at all.
        EXPECT_EQ(Canvas(), nullptr);
        Frame();
        EXPECT_TRUE(m_scene.Roots().empty());
    }
    UserConsentTemplates::Unregister("NoPopupBehaviour");
}

TEST_F(PopupFlowTest, WithoutAPopupSceneTheFlowFails) {
    // The settings are fine here; what is missing is the place to put the canvas. That is a
    // logic_error, while a popup lost on the way gives a runtime_error.
    SetConsentPopupScene(nullptr);
    auto flow = UserConsentModule::PersonalizedAds().ShowPopupAsync();
    ASSERT_TRUE(flow.IsFaulted());
    EXPECT_THROW(flow.Result(), std::logic_error);
    SetConsentPopupScene(&m_scene);
}

// A popup destroyed unanswered (its scene went away) ends the flow with an error, not never.
TEST_F(PopupFlowTest, PopupDestroyedBeforeClosingFailsTheFlowAndStoresNothing) {
    auto& ads = UserConsentModule::PersonalizedAds();
    bool closed = false;
    ads.OnClose().AddListener([&] { closed = true; });
    auto flow = ads.ShowPopupAsync();
    // Takes the popup along with its canvas. The flow is checked after the frame that carries out
    // the destruction.
    m_scene.Destroy(*Canvas());
    Frame();
    ASSERT_TRUE(flow.IsFaulted());
    EXPECT_THROW(flow.Result(), std::runtime_error);
    EXPECT_FALSE(Store().HasKey("ALLOW_PERSONALIZED_ADS_1"));
    EXPECT_FALSE(closed);
    // The popup was reported as shown, but with no answer there is no click to report.
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
