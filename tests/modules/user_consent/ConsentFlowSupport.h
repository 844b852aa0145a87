/*
 * Gives each consent test a scene in which a popup flow can run from start to answer. The
 * constructor puts the settings override and the matching templates in place and then resets the
 * module, so that what a test asks of it is built on them. A test starts a flow, runs a frame,
 * finds the popup by its type, closes it and runs another frame, while reported events gather in a
 * list. The destructor ends open flows first and only then resets the module.
 */
#pragma once
// A headless scene for the consent popup flow on the engine's test services (virtual time, a frame
// loop, an in-memory store), a log capture, test templates named by an overriding settings resource,
// and a recorder of every event the trackers report. The module is set up afresh for each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsentTestSupport.h"
#include "engine/async/Scheduler.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/services/EngineServices.h"
#include "modules/analytics/framework/AScriptableTracker.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/framework/TrackerRegistry.h"
#include "modules/user_consent/AUserConsentPopup.h"
#include "modules/user_consent/ConsentPopupScene.h"
#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentSettings.h"
#include "modules/user_consent/UserConsentTemplates.h"

namespace consent_tests {

using MirelModules::Analytics::ETrackingEndpoint;
using MirelModules::Analytics::ParameterMap;

// Adds nothing to its base; it exists so that the templates can attach it and OpenPopup can search
// for it by type.
class TestPopup final : public MirelModules::UserConsent::AUserConsentPopup {};

// ConsentForStudiosTest spells these three names out in a settings text of its own, so a change
// here needs the same change there.
inline constexpr const char* kTestCanvas = "TestConsentCanvas";
inline constexpr const char* kTestLegalPopup = "TestLegalPopup";
inline constexpr const char* kTestAdsPopup = "TestAdsPopup";
// Where the test popups sit inside the canvas.
inline constexpr engine::Vec3 kPopupPlacement{1.0f, 2.0f, 0.0f};

struct RecordedEvent {
    std::string name;
    ParameterMap data;
    ETrackingEndpoint endPoint;
};

// The names go into the JSON as they are, so they must not contain quotes or backslashes. No
// legalTextVersion is given, which leaves the default "1" in force.
inline std::string SettingsNaming(const std::string& canvas, const std::string& legal,
                                  const std::string& ads) {
    return R"({"m_canvas": ")" + canvas + R"(", "m_legalTermsPopup": ")" + legal +
           R"(", "m_personalizedAdsPopup": ")" + ads + R"(", "forceLegalTermsPopup": false})";
}

class ConsentFlowTest : public ::testing::Test {
protected:
    using UserConsentModule = MirelModules::UserConsent::UserConsentModule;

    ConsentFlowTest()
        : m_settings(MirelModules::UserConsent::UserConsentSettings::ResourcePath(),
                     SettingsNaming(kTestCanvas, kTestLegalPopup, kTestAdsPopup)),
          m_popupScene(m_scene) {
        using MirelModules::UserConsent::UserConsentTemplates;
        UserConsentTemplates::Register(kTestCanvas,
                                       engine::Template(kTestCanvas, [](engine::SceneObject&) {}));
        for (const char* popup : {kTestLegalPopup, kTestAdsPopup}) {
            UserConsentTemplates::Register(popup, engine::Template(popup, [](engine::SceneObject& root) {
                                               root.SetLocalPosition(kPopupPlacement);
                                               root.AddBehaviour<TestPopup>();
                                           }));
        }
        ForgetModule();
        m_events = MirelModules::Analytics::AScriptableTracker::OnEventTracked().Add(
            [this](const std::string& name, const ParameterMap* data, ETrackingEndpoint endPoint) {
                // The handler gets a pointer that may be null, so the data is copied, and an event
                // without data is recorded with an empty map.
                events.push_back({name, data ? *data : ParameterMap{}, endPoint});
            });
    }
    ~ConsentFlowTest() override {
        // Popups still open end their flows (with an error) before the areas go.
        for (engine::SceneObject* root : m_scene.Roots()) m_scene.Destroy(*root);
        // Runs before ForgetModule so that flows ending here still find the module they started
        // with. Work left for the main thread is discarded last and cannot run in the next test.
        m_scene.EndOfFrame();
        ForgetModule();
        engine::async::DiscardMainThreadWork();
    }

    // Also called in the middle of a test to make the module take up changed settings. Stored
    // preferences stay, since only the module and the trackers are reset.
    static void ForgetModule() {
        UserConsentModule::Reset();
        MirelModules::Analytics::TrackerRegistry::ForgetInstances();
    }

    engine::IPreferencesStore& Store() { return m_services.Preferences(); }
    engine::SceneObject* Canvas() const { return m_scene.FindObject("User Consent Canvas"); }
    TestPopup* OpenPopup() const { return m_scene.FindFirst<TestPopup>(); }
    void Frame() { m_loop.RunFrame(0.02); }

    engine::LogCapture m_log;
    std::vector<RecordedEvent> events;
    engine::EngineServices m_services{engine::EngineServicesSetup::ForTests()};
    // Refers into m_services, so it has to be declared after it, and before m_popupScene, which is
    // built from it.
    engine::Scene& m_scene = m_services.GetScene();
    engine::FrameLoop& m_loop = m_services.Loop();

private:
    engine::Resources::ScopedOverride m_settings;
    MirelModules::UserConsent::ScopedConsentPopupScene m_popupScene;
    // Declared last and so destroyed first: its handler writes to events, which must still exist
    // while it listens.
    engine::Subscription m_events;
};

}  // namespace consent_tests
