// The user consent module on its own, with popups of the game's own: the settings name the
// templates, and the game registers them. Here the "popups" answer at once, as a test or a game
// with its own interface would wire real buttons to AUserConsentPopup::Close.
//   user_consent_example                  prints the answers before and after
#include <iostream>

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/user_consent/AUserConsentPopup.h"
#include "modules/user_consent/ConsentPopupScene.h"
#include "modules/user_consent/UserConsentModule.h"
#include "modules/user_consent/UserConsentTemplates.h"
#include "modules/user_consent/UserConsentTracker.h"

using namespace MirelModules::UserConsent;

class AnsweringPopup final : public AUserConsentPopup {
public:
    explicit AnsweringPopup(EConsent answer) : m_answer(answer) {}
    void Start() override { Close(m_answer); }

private:
    EConsent m_answer;
};

engine::Template Popup(const char* name, EConsent answer) {
    return engine::Template(
        name, [answer](engine::SceneObject& root) { root.AddBehaviour<AnsweringPopup>(answer); });
}

int main() {
    engine::MainThread::BindToCurrentThread();
    engine::Resources::SetRoot(EXAMPLE_RESOURCES);  // "User Consent/Settings"
    auto store = engine::MakeMemoryPreferencesStore();
    engine::SetPreferences(store.get());

    // Registered before the module's first use: its settings look the templates up by name then.
    UserConsentTracker::Register();
    UserConsentTemplates::Register("ExampleCanvas",
                                   engine::Template("ExampleCanvas", [](engine::SceneObject&) {}));
    UserConsentTemplates::Register("ExampleLegalTermsPopup",
                                   Popup("ExampleLegalTermsPopup", EConsent::ACCEPT));
    UserConsentTemplates::Register("ExampleAdsPopup", Popup("ExampleAdsPopup", EConsent::DENY));

    engine::Time time(engine::Time::Mode::Virtual);
    engine::Scene scene;
    engine::FrameLoop loop(scene, time);
    SetConsentPopupScene(&scene);

    std::cout << std::boolalpha;
    std::cout << "legal terms accepted: " << UserConsentModule::LegalTerms().Consent() << "\n";
    std::cout << "personalized ads: " << UserConsentModule::PersonalizedAds().Consent() << "\n";

    auto legal = UserConsentModule::LegalTerms().ShowPopupAsync();
    loop.RunUntil([&] { return legal.IsCompleted(); }, 5.0);
    auto ads = UserConsentModule::PersonalizedAds().ShowPopupAsync();
    loop.RunUntil([&] { return ads.IsCompleted(); }, 5.0);
    if (!legal.IsCompletedSuccessfully() || !ads.IsCompletedSuccessfully()) return 1;

    std::cout << "legal terms accepted: " << UserConsentModule::LegalTerms().Consent() << "\n";
    std::cout << "personalized ads: " << UserConsentModule::PersonalizedAds().Consent() << "\n";

    // This platform has no advertising identifier: the provider says so.
    auto& identifier = UserConsentModule::AdvertisingIdentifier();
    auto id = identifier.GetAsync();
    loop.RunUntil([&] { return id.IsCompleted(); }, 5.0);
    std::cout << "advertising id: " << id.Result() << " (tracking allowed: " << identifier.IsTrackingAllowed()
              << ")\n";
    SetConsentPopupScene(nullptr);
    return 0;
}
