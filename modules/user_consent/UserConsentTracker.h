#pragma once
// Reports the use of the consent popups (both events go to Amplitude only) and adds the personalized
// ads answer and the module version to every event's user properties.
#include <cstddef>
#include <deque>
#include <string>

#include "modules/user_consent/AModuleAnalyticsTracker.h"
#include "modules/user_consent/UserConsentUserData.h"

namespace MirelModules::UserConsent {

class UserConsentTracker final : public AModuleAnalyticsTracker<UserConsentUserData> {
public:
    // The asset name the settings (the analytics settings among them) refer to.
    static constexpr const char* ASSET_NAME = "UserConsentTracker";
    static constexpr const char* MODULE_NAME = "UserConsent_Analytics_UserData";

    std::string ModuleName() const override { return MODULE_NAME; }

    // "POPUP_SCREEN_SHOWN" with "name" and "screen_stage" 0.
    void OnPopupShown(const std::string& name);
    // "POPUP_SCREEN_CLICKED" with "name", "screen_stage" 0 and "button".
    void OnPopupButtonPressed(const std::string& name, const std::string& button);

    // Registers this tracker's asset with the tracker registry (the app calls it at start-up; the
    // consent module's set-up does it too when nobody has).
    static void Register();

    // Events raised while the analytics module is not listening yet are held (the newest
    // MAX_HELD_EVENTS) and raised again when the module initializes this tracker.
    static constexpr std::size_t MAX_HELD_EVENTS = 64;
    void Initialize() override;
    std::size_t HeldEventCount() const { return m_held.size(); }

private:
    struct HeldEvent {
        std::string name;
        Analytics::ParameterMap data;
    };
    void Raise(const char* eventName);

    std::deque<HeldEvent> m_held;
};

}  // namespace MirelModules::UserConsent
