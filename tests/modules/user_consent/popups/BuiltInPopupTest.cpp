/*
 * Runs the module's own popups from settings to answer in a headless interface, with taps scripted
 * at the centre of a button. A tap passes from the scripted input through the input and event
 * systems, both attached to the frame loop, to the button, whose answer completes the flow. Each
 * popup gets one frame after opening before it is tapped, and its canvas is gone a frame after the
 * answer. A button on the game screen below counts the taps that get through. Module and tracker
 * instances outlive a test, so the fixture forgets them at both ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/ConsentPopupScene.h"
#include "modules/user_consent/ConsentPreview.h"
#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentTemplates.h"
#include "modules/user_consent/popups/ConsentPopup.h"
#include "modules/user_consent/popups/ConsentPopupTemplates.h"

namespace {

using namespace MirelModules::UserConsent;

// The module's own settings, canvas and popups in a headless interface with scripted taps, over a
// game screen with a button of its own.
class BuiltInPopupTest : public ::testing::Test {
protected:
    BuiltInPopupTest() {
        // Set before anything asks for the module's settings, which are loaded from a resource
        // under this root.
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
        engine::MainThread::BindToCurrentThread();
        UseBuiltInConsentPopups();
        input.AttachTo(loop);
        events.AttachTo(loop);
        Forget();
        auto& screen = scene.CreateObject("GameScreen");
        screen.AddBehaviour<engine::Canvas>();
        auto& play = scene.CreateObject("Play", &screen);
        play.AddBehaviour<engine::RectTransform>(engine::Vec2{540, 960}).SetAnchor({0.5f, 0.5f}, {0, 0});
        play.AddBehaviour<engine::Image>();
        // Tests expect this count to stay 0: a tap on a popup must not reach the game below.
        play.AddBehaviour<engine::Button>().OnClick().AddListener([this] { ++gameClicks; });
        // Lets the game screen come up first, so that popups open over a screen already in place.
        loop.RunFrames(1);
    }
    ~BuiltInPopupTest() override {
        // The scene is emptied and its destruction carried out while the module and its templates
        // still exist. Work posted to the main thread is dropped last, so what the tear-down
        // itself posts goes too.
        for (engine::SceneObject* root : scene.Roots()) scene.Destroy(*root);
        scene.EndOfFrame();
        Forget();
        SetConsentPopupScene(nullptr);
        UserConsentTemplates::SetBuiltIns(nullptr);
        engine::async::DiscardMainThreadWork();
    }
    static void Forget() {
        // Resetting the module is not enough by itself, since the registry holds tracker instances
        // of its own.
        UserConsentModule::Reset();
        MirelModules::Analytics::TrackerRegistry::ForgetInstances();
    }

    engine::SceneObject& Popup() {
        auto* popup = scene.FindFirst<ConsentPopup>();
        // Throwing lets callers use the reference without a check and ends the test with a clear
        // message.
        if (!popup) throw std::logic_error("no consent popup is open");
        return popup->Owner();
    }
    // Taps the popup's button with this caption, as a finger would.
    void TapButton(const std::string& caption) {
        // Buttons are found by object name, which is the same as the caption.
        engine::SceneObject* button = Popup().FindChild(caption);
        // A failure here leaves this helper only; the calling test goes on with its next line.
        ASSERT_NE(button, nullptr) << caption;
        const engine::Vec2 centre = button->GetBehaviour<engine::RectTransform>()->Rect().Center();
        // The tap is due on the next frame, and the frames run below give it time to be handled
        // before the helper returns.
        script.Tap(script.Frame() + 1, centre);
        loop.RunFrames(4);
    }

    engine::ScopedMemoryPreferences prefs;
    engine::LogCapture log;
    engine::Scene scene;
    engine::Time time{engine::Time::Mode::Virtual};
    // The order of these members matters: the loop takes the scene and the time, and the input
    // system takes the script, so each is declared after what it uses and destroyed before it.
    engine::FrameLoop loop{scene, time};
    engine::ScriptedInput script;
    engine::InputSystem input{script};
    engine::EventSystem events;
    int gameClicks = 0;
};

TEST_F(BuiltInPopupTest, SettingsResourceNamesTheBuiltInTemplatesAndTheConsentTracker) {
    const auto& settings = UserConsentModule::Settings();
    EXPECT_FALSE(settings.Canvas().IsEmpty());
    EXPECT_FALSE(settings.LegalTermsPopup().IsEmpty());
    EXPECT_FALSE(settings.PersonalizedAdsPopup().IsEmpty());
    ASSERT_NE(settings.Tracker(), nullptr);
    EXPECT_FALSE(settings.forceLegalTermsPopup);
}

TEST_F(BuiltInPopupTest, EachPopupHasATitleTextAndAButtonPerAnswer) {
    struct Case {
        const char* which;
        const char* buttons[3];  // accept, deny, cancel
    };
    // The last caption of each row is the one tapped to close the popup. It puts the question off,
    // so the terms do not become accepted.
    const Case cases[] = {{"legal", {"Accept", "Decline", "Later"}},
                          {"ads", {"Allow", "Don't allow", "Not now"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        auto flow = ShowConsentPopupForPreview(scene, c.which);
        loop.RunFrames(1);
        engine::SceneObject& popup = Popup();
        ASSERT_NE(popup.FindChild("Title"), nullptr);
        EXPECT_FALSE(popup.FindChild("Title")->GetBehaviour<engine::Label>()->Text().empty());
        EXPECT_NE(popup.FindChild("Line1"), nullptr);
        for (const char* caption : c.buttons) EXPECT_NE(popup.FindChild(caption), nullptr) << caption;
        TapButton(c.buttons[2]);
        EXPECT_TRUE(flow.IsCompletedSuccessfully());
        loop.RunFrames(1);
    }
}

// A tap on each button answers with its consent; the popup sits over the game screen, whose own
// button underneath gets nothing.
TEST_F(BuiltInPopupTest, TappingAButtonAnswersThePopup) {
    struct Case {
        const char* button;
        std::optional<int> stored;
    };
    // Putting off stores nothing, which reads as -1 below; the two real answers store 0 and 1.
    const Case cases[] = {{"Not now", std::nullopt}, {"Don't allow", 0}, {"Allow", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        prefs.Store().DeleteAll();
        // Done after the store is emptied, so the module set up next starts without the previous
        // case's answer.
        Forget();
        auto flow = ShowConsentPopupForPreview(scene, "ads");
        loop.RunFrames(1);
        TapButton(c.button);
        ASSERT_TRUE(flow.IsCompletedSuccessfully());
        EXPECT_EQ(prefs.Store().GetInt("ALLOW_PERSONALIZED_ADS_1", -1), c.stored.value_or(-1));
        // The answer completes the flow at once, but the canvas needs this frame to go away.
        loop.RunFrames(1);
        EXPECT_EQ(scene.FindObject("User Consent Canvas"), nullptr);
    }
    EXPECT_EQ(gameClicks, 0);
}

// The legal terms link the two texts they ask for, at the settings' addresses; following a link
// answers nothing. An address that is not http(s) is refused, with an error, not opened.
TEST_F(BuiltInPopupTest, TheLegalTermsLinkTheTextsTheyAskThePlayerToAccept) {
    struct Case {
        const char* link;
        std::string url;
        bool opened;
    };
    // Each link gets one address that may be opened and one that must be refused, so both links
    // are shown to be checked.
    const Case cases[] = {
        {"Terms of Service", "https://siegepath.example/terms", true},
        {"Privacy Policy", "https://siegepath.example/privacy", true},
        {"Terms of Service", "file:///etc/passwd", false},
        {"Privacy Policy", "--help", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Forget();
        // Puts the row's address on the link under test and a different one on the other link. A
        // mix-up of the two links would then open the wrong address and fail the comparison.
        const std::string settings =
            R"({"m_canvas": "UserConsentCanvas", "m_legalTermsPopup": "LegalTermsPopup",
            "m_personalizedAdsPopup": "PersonalizedAdsPopup", "termsOfServiceUrl": ")" +
            (std::string(c.link) == "Terms of Service" ? c.url : "https://a.example") +
            R"(", "privacyPolicyUrl": ")" +
            (std::string(c.link) == "Privacy Policy" ? c.url : "https://b.example") + "\"}";
        engine::Resources::ScopedOverride resource(UserConsentSettings::ResourcePath(), settings);
        std::vector<std::string> opened;
        // Takes the place of the system's opener for this pass: addresses are recorded, nothing is
        // opened, and true reports success.
        engine::ScopedUrlOpener opener([&opened](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Drops errors from earlier passes. Without it the fourth case would count the third one's
        // refusal as well and find 2 instead of 1.
        log.Clear();
        auto flow = ShowConsentPopupForPreview(scene, "legal");
        loop.RunFrames(1);
        TapButton(c.link);
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.opened ? 0u : 1u);
        EXPECT_FALSE(flow.IsCompleted()) << "a link is no answer";
        // The popup must still take an answer after a link was followed or refused.
        TapButton("Later");
        EXPECT_TRUE(flow.IsCompletedSuccessfully());
        loop.RunFrames(1);
    }
    EXPECT_EQ(gameClicks, 0);
}

// Accepting, refusing and putting off look different: a filled button, an outlined one, a caption.
TEST_F(BuiltInPopupTest, TheAnswersLookDifferentByWhatTheyDo) {
    for (const char* which : {"legal", "ads"}) {
        SCOPED_TRACE(which);
        auto flow = ShowConsentPopupForPreview(scene, which);
        loop.RunFrames(1);
        const bool legal = std::string(which) == "legal";
        engine::SceneObject& popup = Popup();
        const auto fill = [&](const char* caption) {
            // The colour of the button's own image. It is used on the three buttons after the
            // assertion below has ruled out null.
            return popup.FindChild(caption)->GetBehaviour<engine::Image>()->GetColor();
        };
        engine::SceneObject* accept = popup.FindChild(legal ? "Accept" : "Allow");
        engine::SceneObject* deny = popup.FindChild(legal ? "Decline" : "Don't allow");
        engine::SceneObject* later = popup.FindChild(legal ? "Later" : "Not now");
        ASSERT_TRUE(accept && deny && later);
        const engine::Color panel = popup.GetBehaviour<engine::Image>()->GetColor();
        EXPECT_GT(fill(accept->Name().c_str()).a, 0.9f) << "accepting is a filled button";
        EXPECT_NE(fill(accept->Name().c_str()), panel);
        ASSERT_NE(deny->FindChild("Inside"), nullptr) << "refusing is an outlined button";
        // The outline comes from two layers: the button's own colour, and inside it a child in the
        // colour of the panel, which leaves just the edge visible.
        EXPECT_EQ(deny->FindChild("Inside")->GetBehaviour<engine::Image>()->GetColor(), panel);
        EXPECT_NE(fill(deny->Name().c_str()), fill(accept->Name().c_str()));
        // Fully transparent, yet the image is there, and the tap below still reaches the button.
        EXPECT_EQ(fill(later->Name().c_str()).a, 0.0f) << "putting off is a plain caption";
        EXPECT_EQ(later->FindChild("Inside"), nullptr);
        TapButton(later->Name());
        EXPECT_TRUE(flow.IsCompletedSuccessfully());
        loop.RunFrames(1);
    }
}

TEST_F(BuiltInPopupTest, AcceptedLegalTermsShowNothingInThePreview) {
    // Marks the terms as accepted without a popup, so the preview has nothing to ask and its task
    // is complete on return.
    UserConsentModule::LegalTerms().SetConsent(true);
    auto flow = ShowConsentPopupForPreview(scene, "legal");
    EXPECT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_EQ(scene.FindObject("User Consent Canvas"), nullptr);
    EXPECT_TRUE(log.HasFragment("Legal Terms are accepted already"));
    // An unknown popup name throws from the call itself and does not come back as a failed task.
    EXPECT_THROW(ShowConsentPopupForPreview(scene, "terms"), std::invalid_argument);
}

}  // namespace
