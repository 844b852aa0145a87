#pragma once
// One consent area: a stored yes/no answer with a default for users who never answered, and a popup
// that asks for it.
//
// ShowPopupAsync runs on the main thread, in this order: log "<logName> shown"; report the popup as
// shown; raise OnOpen; instantiate the settings' canvas as "User Consent Canvas" in the consent popup
// scene and the area's popup under it; wait until the popup is closed; apply the answer (DENY stores
// false, ACCEPT true, CANCEL nothing); log "<logName> button pressed: <ANSWER>"; report the button;
// destroy the canvas; raise OnClose. A failing step fails the returned task (and the canvas, when
// already made, is destroyed).
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Template.h"
#include "engine/core/WiredEvent.h"

namespace MirelModules::UserConsent {

class UserConsentSettings;
class UserConsentTracker;

class AConsentArea {
public:
    // The name the canvas copy gets.
    static constexpr const char* CANVAS_OBJECT_NAME = "User Consent Canvas";

    AConsentArea(const AConsentArea&) = delete;
    AConsentArea& operator=(const AConsentArea&) = delete;
    virtual ~AConsentArea() = default;

    virtual std::string AnalyticsName() const = 0;
    virtual std::string LogName() const = 0;
    virtual std::string PrefsKey() const = 0;
    virtual bool DefaultConsent() const = 0;
    // Completes when the flow is over (see above).
    virtual engine::Task<void> ShowPopupAsync();

    // The stored answer: read from the store once (an absent key gives the default; only a stored 1
    // reads as true), then from the cache.
    bool Consent();
    // The answer the user gave; none when the store holds none ("never asked": the area's default
    // applies to Consent()).
    std::optional<bool> Answer() const;
    // Stores 1 or 0 and caches the answer; the store decides when it reaches the disk.
    void SetConsent(bool consent);
    // Stores the default answer (the key stays).
    void ResetConsent();

    engine::WiredEvent<>& OnOpen() { return m_onOpen; }
    engine::WiredEvent<>& OnClose() { return m_onClose; }

    const UserConsentSettings& Settings() const { return *m_settings; }

protected:
    // Where in the settings the area's popup template is, for messages.
    struct PopupReference {
        engine::Template recipe;
        std::string field;  // "m_legalTermsPopup"
        std::string name;   // the template name the field holds
    };

    // The settings give the tracker. Throws std::invalid_argument without settings or tracker.
    AConsentArea(std::shared_ptr<const UserConsentSettings> settings, PopupReference popup);

private:
    std::shared_ptr<const UserConsentSettings> m_settings;
    std::shared_ptr<UserConsentTracker> m_tracker;
    PopupReference m_popup;
    std::optional<bool> m_cachedConsent;
    engine::WiredEvent<> m_onOpen;
    engine::WiredEvent<> m_onClose;
};

}  // namespace MirelModules::UserConsent
